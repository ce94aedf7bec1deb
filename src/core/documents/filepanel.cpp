#include <QLatin1String>
#include <core/documents/filepanel.h>
#include <core/host/guarded.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>
#include <core/text/capacity.h>

namespace Id = LeftPanelId;

namespace {

// Output object names written by older projects and the list entries they
// mean now, so that an old component keeps building the same kind of file.
struct OldOutputObject {
    QLatin1String old;
    QLatin1String now;
};
const OldOutputObject kOldOutputObjects[] = {
    {QLatin1String("no records"), QLatin1String("contiguous")},
    {QLatin1String("single record"), QLatin1String("one-origin")},
    {QLatin1String("multirecord"), QLatin1String("multi-origin")},
};

QString currentOutputObjectName(const QString& stored)
{
    for (const OldOutputObject& name : kOldOutputObjects)
        if (stored.compare(name.old, Qt::CaseInsensitive) == 0)
            return QString(name.now);
    return stored;
}

// Selects the entry equal to `text`, or none when no entry is.
void selectExact(LeftPanelModel& panel, int id, const QString& text)
{
    panel.setCurrentIndex(id, panel.findExact(id, text));
}

// Selects entry 0 for an empty value, else the entry equal to it (or none).
void selectEntryOrFirst(LeftPanelModel& panel, int id, const QString& text)
{
    if (text.isEmpty())
        panel.setCurrentIndex(id, 0);
    else
        selectExact(panel, id, text);
}

// The controls that show the active document's build settings. The
// destination disk list belongs to the project; only its selection is the
// document's.
constexpr int kDocumentLists[] = {
    Id::Assembler, Id::TargetCpu, Id::OutputObject, Id::FileType, Id::DiskNames};
constexpr int kDocumentEdits[] = {Id::OutputFilename, Id::CustomOptions};
constexpr int kDocumentSwitches[] = {Id::Listing, Id::Symbols, Id::Quiet};

// No component is active: the document controls show nothing and take no
// input, so that nothing typed there is taken for another document's.
void showNoComponent(LeftPanelModel& panel)
{
    panel.showMissingValue(Id::Assembler, QString());
    for (const int id : kDocumentLists)
        panel.setCurrentIndex(id, -1);
    for (const int id : kDocumentEdits)
        panel.setText(id, QString());
    for (const int id : kDocumentSwitches)
        panel.setChecked(id, false);
}

void enableDocumentControls(LeftPanelModel& panel, bool enabled)
{
    for (const int id : kDocumentLists)
        if (id != Id::DiskNames)
            panel.setEnabled(id, enabled);
    for (const int id : kDocumentEdits)
        panel.setEnabled(id, enabled);
    for (const int id : kDocumentSwitches)
        panel.setEnabled(id, enabled);
}

bool isSelected(const LeftPanelModel& panel, int id)
{
    return panel.currentIndex(id) >= 0;
}

// The active document's values, as the panel shows them.
void readDocumentValues(CurrentDocumentState& current, const LeftPanelModel& panel)
{
    using C = CurrentDocumentState;
    current.output_filename =
        cutToCapacity(panel.text(Id::OutputFilename), C::kOutputFilenameCapacity);
    current.custom_options =
        cutToCapacity(panel.text(Id::CustomOptions), C::kCustomOptionsCapacity);
    if (isSelected(panel, Id::OutputObject))
        copyBounded(
            current.output_object, panel.currentText(Id::OutputObject), C::kOutputObjectCapacity);
    current.assembler.clear();
    if (isSelected(panel, Id::Assembler))
        copyBounded(current.assembler, panel.currentValue(Id::Assembler), C::kAssemblerCapacity);
    if (isSelected(panel, Id::FileType))
        copyBounded(
            current.file_type_on_disk, panel.currentText(Id::FileType), C::kFileTypeOnDiskCapacity);
    current.disk_index = isSelected(panel, Id::DiskNames) ? panel.currentIndex(Id::DiskNames) : 0;
    if (isSelected(panel, Id::TargetCpu))
        copyBounded(current.target_cpu, panel.currentText(Id::TargetCpu), C::kTargetCpuCapacity);
}

} // namespace

bool updateFilePanel(ProgramState& state, LeftPanelModel& panel, Host& host)
{
    CurrentDocumentState& current = state.current;
    const ProjectState& project = state.project;
    // Said before anything is shown: a fill stopped by a fault half way
    // still leaves a panel that belongs to no component unread.
    const bool component = project.isOpen() && current.is_component;
    panel.setShowsComponent(component);
    return guarded(host, QStringLiteral("Problem while updating file panel"), [&] {
        panel.setCurrentIndex(Id::DiskNames, current.disk_index);
        panel.setText(Id::OutputFilename, current.output_filename);
        panel.setText(Id::CustomOptions, current.custom_options);
        panel.selectPrefix(Id::DiskFormat, project.image_format);
        selectExact(panel, Id::TargetCpu, current.target_cpu);
        const bool assemblerFound = panel.findExact(Id::Assembler, current.assembler) >= 0;
        if (assemblerFound)
            selectExact(panel, Id::Assembler, current.assembler);
        selectExact(panel, Id::DiskType, project.image_type);
        panel.setCurrentIndex(Id::Imager, project.imager_index);
        panel.selectEmulatorSystem(state.settings.mess_defaultsys);
        // An assembler stored under a shorter name finds the first profile that
        // begins with it, an unknown one the first entry. A profile found by its
        // whole name stays selected: a prefix search would move the document to
        // an earlier profile whose name only begins with it ("HOLMAC_Orlund"
        // listed before "HOLMAC"), and the next reading of the panel would
        // store that other assembler in the document.
        //
        // A profile this program folder lacks (an empty or copied program
        // folder) is shown as not installed and stays the document's until
        // the user picks another: shown as the empty entry, it would be read
        // back empty and saved so, and the project would have lost it.
        if (assemblerFound || panel.selectPrefix(Id::Assembler, current.assembler)) {
            panel.showMissingValue(Id::Assembler, QString());
        } else if (current.assembler.isEmpty()) {
            panel.setCurrentIndex(Id::Assembler, 0);
            panel.showMissingValue(Id::Assembler, QString());
        } else {
            panel.showMissingValue(Id::Assembler, current.assembler);
            panel.setCurrentIndex(Id::Assembler, panel.count(Id::Assembler) - 1);
        }
        if (current.output_object.isEmpty()) {
            panel.setCurrentIndex(Id::OutputObject, 0);
        } else {
            copyBounded(current.output_object, currentOutputObjectName(current.output_object),
                CurrentDocumentState::kOutputObjectCapacity);
            selectExact(panel, Id::OutputObject, current.output_object);
        }
        selectEntryOrFirst(panel, Id::FileType, current.file_type_on_disk);
        putSwitchRows(state.settings, kLeftPanelDialog, panel);
        if (!component)
            showNoComponent(panel);
        enableDocumentControls(panel, component);
    });
}

bool readLeftPanel(ProgramState& state, const LeftPanelModel& panel, Host& host)
{
    ProjectState& project = state.project;
    return guarded(host, QStringLiteral("Problem while reading left panel"), [&] {
        Settings& switches = state.settings;
        const bool listing = switches.asm_listing;
        const bool symbols = switches.asm_symbols_listing;
        const bool quiet = switches.asm_quiet_mode;
        getSwitchRows(switches, kLeftPanelDialog, panel);
        if (panel.showsComponent()) {
            readDocumentValues(state.current, panel);
        } else {
            // The emptied switches are no document's: only the emulator's are read.
            switches.asm_listing = listing;
            switches.asm_symbols_listing = symbols;
            switches.asm_quiet_mode = quiet;
        }
        if (isSelected(panel, Id::DiskFormat))
            project.image_format = panel.currentText(Id::DiskFormat);
        if (isSelected(panel, Id::DiskType))
            project.image_type = panel.currentText(Id::DiskType);
        if (isSelected(panel, Id::System)) {
            const int system = panel.currentIndex(Id::System);
            const QStringList names = panel.systemNames();
            // A list longer than the catalogue names no system at its extra entries.
            if (system < names.size())
                copyBounded(
                    state.settings.mess_defaultsys, names.at(system), kDefaultSystemCapacity);
        }
        if (isSelected(panel, Id::Imager))
            project.imager_index = panel.currentIndex(Id::Imager);
    });
}
