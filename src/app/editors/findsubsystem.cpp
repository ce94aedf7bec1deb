#include "editors/findsubsystem.h"
#include "documents/documentmanager.h"
#include "editors/finddialog.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/framewindow.h"

FindSubsystem::FindSubsystem(SubsystemContext& context)
{
    DocumentManager& documents = context.documents;
    FrameWindow& frame = context.frame;
    for (const auto& [command, mode] : {std::pair{Cmd::Find, FindDialog::Mode::Find},
             std::pair{Cmd::FindAndReplace, FindDialog::Mode::Replace}}) {
        // Reached through the active window, so nothing opens without one;
        // each search then asks for the window current at that moment.
        context.dispatcher.onWindow(command, [this, &documents, &frame, mode](DocumentWindow&) {
            FindDialog::open(
                m_search, [&documents] { return documents.activeDocument(); }, mode, &frame);
        });
    }
}
