#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/files/filessubsystem.h>
#include <app/project/rightpanel.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <core/disks/diskimage.h>
#include <core/documents/currentdocumentstate.h>
#include <core/documents/documentpaths.h>
#include <core/files/filecommands.h>
#include <core/project/browserfilekind.h>
#include <core/project/projectstate.h>
#include <core/shell/commandids.h>

FilesSubsystem::FilesSubsystem(const Context& context) : m_context(context)
{
    CommandDispatcher& dispatcher = context.dispatcher;
    for (int command : DocumentFiles::commands())
        dispatcher.on(command, [this, command] { m_context.files.perform(command); });
    dispatcher.on(Cmd::SaveAll, [this] { m_context.shell.saveAll(); });
    dispatcher.on(Cmd::CloseFile, [this] {
        m_context.current.child_window = m_context.documents.activeWindow();
        if (DocumentWindow* window = m_context.documents.activeDocument())
            m_context.documents.requestClose(window->id());
    });
    dispatcher.on(Cmd::Exit, [this] { m_context.frame.close(); });
    QObject::connect(&context.rightPanel, &RightPanel::fileDoubleClicked, &context.rightPanel,
        [this](const QString& path) { openFromBrowser(path); });
    QObject::connect(&context.rightPanel, &RightPanel::fileOpenInHexEditor, &context.rightPanel,
        [this](const QString& path) { openFromBrowser(path, true); });
}

void FilesSubsystem::updateCommandState()
{
    const bool open = m_context.projectState.isOpen();
    for (const int command : componentCommands())
        m_context.commands.setEnabled(Cmd::Id(command), open);
}

void FilesSubsystem::openFromBrowser(const QString& path, bool asBytes)
{
    DocumentFiles& files = m_context.files;
    const QString name = fileNameOfPath(path);
    const bool add = m_context.rightPanel.addBox()->isChecked() && m_context.projectState.isOpen();
    const bool asSource = m_context.rightPanel.sourceBox()->isChecked();
    // A disk image shows its directory; its bytes are one "Open in Hex Editor" away.
    if (!asSource && !asBytes && isDiskImageName(path)) {
        files.openDocumentFile(path, name, DocumentKind::Disk, 0, false);
        return;
    }
    const BrowserFileKind kind = asBytes ? BrowserFileKind::Binary
        : asSource                       ? BrowserFileKind::Editable
                                         : browserFileKind(path);
    DocumentWindow* window = nullptr;
    switch (kind) {
    case BrowserFileKind::Runnable:
        // Running it is what the user asked for; a failure to start says nothing.
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    case BrowserFileKind::Editable:
        window = asSource ? files.openDocumentFile(path, name, DocumentKind::Asm, 0, add)
                          : files.openDocumentFile(
                                path, name, DocumentKind::Text, EditorControl::kNoLineNumbers, add);
        break;
    case BrowserFileKind::Binary:
        window = files.openDocumentFile(
            path, name, DocumentKind::Hex, EditorControl::kNoLineNumbers, add);
        break;
    }
    if (window && add)
        files.adoptIntoProjectFolder(*window, name);
}
