/*
 * Writes the input as a project file and reads it into a desk of the program's models, whose host
 * answers questions without showing them. The desk is also the reader's opener: openComponent()
 * adds a window to the table that the session and the reader share.
 */
#include "nullhost.h"
#include "scratchfolder.h"
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindowtable.h>
#include <core/project/leftpanelmodel.h>
#include <core/project/projectfile.h>
#include <core/shell/programstate.h>
#include <cstddef>
#include <cstdint>

namespace {

// Opens every component the file names, as a window whose file exists would.
struct Desk : ProjectDocumentOpener {
    NullHost host;
    ProgramState state;
    ProjectProfile profile;
    DocumentTabs tabs;
    LeftPanelModel panel;
    DocumentWindowTable windows;
    // Members are constructed in the order declared, so the session, and after it the project
    // file, get references to objects that exist already.
    DocumentSession session{state, tabs, panel, windows, host};
    ProjectFile projectFile{state, profile, tabs, panel, session, windows, host};

    DocumentId openComponent(const QString& className, const QString& path, const QString& tabText,
        const QString&) override
    {
        const DocumentId window = windows.add(className.toLower(), path);
        // The window is in the table and active before the session hears of it.
        windows.setActive(window);
        session.windowActivated(window);
        session.attachNewWindow(window, tabText, true);
        return window;
    }
    void readingFinished() override { }
};

} // namespace

// A project file (.zph, or an older .cvl) read with its components.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = scratchFolder() + QStringLiteral("/Project");
    putScratchFile(QStringLiteral("Project/Demo.zph"), data, size);
    Desk desk;
    desk.state.project.folder = folder;
    desk.state.project.name = QStringLiteral("Demo");
    desk.panel.setItems(LeftPanelId::Assembler, {QString(), QStringLiteral("LWASM")});
    desk.projectFile.readProjectFile(QStringLiteral("Demo.zph"), desk);
    return 0;
}
