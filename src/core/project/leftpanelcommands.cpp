/*
 * Carries out the left panel's buttons and list choices. One function maps a button to a frame
 * command; another edits the disk name list together with the project's current disk and the open
 * documents' disk indexes. The last keeps dependent controls in step with a new selection.
 */
#include <core/documents/documentrecord.h>
#include <core/documents/documenttabs.h>
#include <core/project/leftpanelcommands.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <core/text/capacity.h>

namespace {
constexpr int kDiskNameCapacity = 512;
}

int leftPanelButtonCommand(int controlId)
{
    switch (controlId) {
    case LeftPanelId::StartEmulator: return Cmd::StartEmulator;
    case LeftPanelId::StartEmulatorMounted: return Cmd::StartEmulatorMounted;
    case LeftPanelId::stopEmulator: return Cmd::StopEmulator;
    case LeftPanelId::ConfigureAssembler: return Cmd::ConfigureAssembler;
    default: return 0;
    }
}

void leftPanelButton(ProgramState& state, LeftPanelModel& panel, int controlId, DocumentTabs* tabs)
{
    switch (controlId) {
    case LeftPanelId::DiskAdd: {
        // The cut comes before the empty test, so the list and the project receive the same
        // shortened name.
        const QString typed = cutToCapacity(panel.text(LeftPanelId::DiskNames), kDiskNameCapacity);
        if (typed.isEmpty()) {
            panel.addItem(LeftPanelId::DiskNames, QStringLiteral("disk1"));
            panel.addItem(LeftPanelId::DiskNames, QStringLiteral("disk2"));
            state.project.current_disk_name = QStringLiteral("disk2");
        } else {
            panel.addItem(LeftPanelId::DiskNames, typed);
            state.project.current_disk_name = typed;
        }
        break;
    }
    case LeftPanelId::DiskRemove:
        if (const int selected = panel.currentIndex(LeftPanelId::DiskNames); selected >= 0) {
            panel.removeItem(LeftPanelId::DiskNames, selected);
            // Closes the gap in the numbering: after disk 1 is removed, a document on disk 3
            // points to 2, while one on disk 0 is untouched. Without tabs the loop ends at once.
            for (int tab = 0; tabs && tab < tabs->count(); ++tab)
                if (DocumentRecord* record = tabs->record(tab);
                    record && record->disk_index > selected)
                    --record->disk_index;
        }
        break;
    case LeftPanelId::DiskClear: panel.clearItems(LeftPanelId::DiskNames); break;
    default: break;
    }
}

void leftPanelSelectionChanged(LeftPanelModel& panel, int controlId, int index)
{
    // Index 0 is imgtool's place in imagingProgramNames, so reordering that list would break this
    // test.
    if (controlId == LeftPanelId::Imager)
        panel.setEnabled(LeftPanelId::DiskType, index == 0);
    else if (controlId == LeftPanelId::System)
        panel.setText(LeftPanelId::SystemName, panel.selectedSystemName());
}
