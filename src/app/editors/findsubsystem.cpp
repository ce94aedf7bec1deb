#include <app/documents/documentmanager.h>
#include <app/editors/finddialog.h>
#include <app/editors/findsubsystem.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <core/host/host.h>
#include <core/shell/commandids.h>

FindSubsystem::FindSubsystem(const Context& context)
{
    DocumentManager& documents = context.documents;
    FrameWindow& frame = context.frame;
    for (const auto& [command, mode] : {std::pair{Cmd::Find, FindDialog::Mode::Find},
             std::pair{Cmd::FindAndReplace, FindDialog::Mode::Replace}}) {
        // Reached through the active window, so nothing opens without one;
        // each search then asks for the window current at that moment.
        Host& host = context.host;
        context.dispatcher.onWindow(
            command, [this, &documents, &frame, &host, mode](DocumentWindow&) {
                FindDialog* dialog = FindDialog::open(
                    m_search, [&documents] { return documents.activeDocument(); }, mode, &frame);
                QObject::connect(
                    dialog, &FindDialog::nothingFound, dialog, [&host] { host.beep(500, 200); });
            });
    }
}
