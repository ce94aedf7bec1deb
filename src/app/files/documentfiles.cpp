#include <QDir>
#include <app/documents/documentarea.h>
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <core/documents/documentpaths.h>
#include <core/documents/filepanel.h>
#include <core/files/confinedpath.h>
#include <core/files/documentfile.h>
#include <core/files/filecommands.h>
#include <core/files/saverules.h>
#include <core/host/host.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>
#include <core/text/lineends.h>

DocumentFiles::DocumentFiles(ProgramState& state, DocumentManager& documents, DocumentArea& area,
    LeftPanelModel& panel, Host& host, FileDialogs& dialogs, QObject* parent)
    : QObject(parent), m_state(state), m_documents(documents), m_area(area), m_panel(panel),
      m_host(host), m_dialogs(dialogs)
{
    m_documents.setSaver([this](DocumentWindow& window) { saveDocument(window); });
}

QString DocumentFiles::resolved(const QString& path) const
{
    if (!m_currentFolder || !QDir::isRelativePath(path))
        return path;
    return QDir(m_currentFolder()).filePath(path);
}

DocumentWindow* DocumentFiles::openDocumentFile(const QString& path, const QString& tabText,
    DocumentKind kind, int extraStyle, bool isComponent)
{
    const std::optional<QByteArray> bytes = readDocumentFile(resolved(path));
    if (!bytes)
        return nullptr;
    DocumentWindow* window =
        m_documents.createNewFile(path, tabText, kind, extraStyle, isComponent);
    if (!window || !documentKindHandler(kind).holdsFileContents())
        return window;
    // Loading also empties the undo history and puts the caret at the start.
    window->setBytes(*bytes);
    window->setModified(false);
    window->setFileOnDisk(resolved(path));
    return window;
}

bool DocumentFiles::mayReplace(DocumentWindow& window, const QString& target, Replacing replacing)
{
    // The readout is the program's own running record, written over at every save point.
    if (window.kind() == DocumentKind::Readout)
        return true;
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return true;
    const bool readFromThere = isSameFile(target, window.fileOnDisk());
    if (readFromThere && !window.fileOnDiskChanged())
        return true;
    // Someone else wrote the file since: another program, or another window
    // on the same file. A document the user did not change has nothing to put
    // over that; writing it back at a save point would undo their work.
    if (readFromThere && !window.isModified() && replacing == Replacing::PassOverDeclined)
        return false;
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    // The answer stands for saves the user did not ask for: a box from the
    // backup timer every few minutes, or before every build, would only nag.
    if (replacing == Replacing::PassOverDeclined && isSameFile(target, window.declinedTarget())) {
        if (!window.passedOverSaid()) {
            window.setPassedOverSaid();
            m_host.print(QByteArray("\rLeft unsaved, as you would not let it replace the file "
                                    "there: ") +
                fileBytesOfText(shown) +
                "\r(Save All, the timed backup and Build All pass it over; \"Save File\" asks "
                "again, \"Save File As...\" gives the document a name of its own.)\r");
        }
        return false;
    }
    const Host::Answer answer = m_host.message(QStringLiteral("Save"),
        shown +
            (readFromThere
                    ? QStringLiteral("\rhas been changed on disk since this document was opened "
                                     "or saved.\r\rReplace it with this document?")
                    : QStringLiteral("\ralready exists and is not the file this document was "
                                     "opened from.\r\rReplace it?")),
        Host::Icon::Question, Host::Buttons::YesNo);
    if (answer == Host::Answer::Yes)
        return true;
    window.setDeclinedTarget(target);
    m_host.print(QByteArray("\rNot saved, the file there was kept as it was: ") +
        fileBytesOfText(shown) + "\r(\"Save File As...\" gives the document a name of its own.)\r");
    return false;
}

bool DocumentFiles::writeDocumentFile(DocumentWindow& window, const QString& path)
{
    return writeDocument(window, path, Replacing::Ask);
}

bool DocumentFiles::writeDocument(DocumentWindow& window, const QString& path, Replacing replacing)
{
    // A window holding no file contents would only empty the file.
    if (!window.handler().holdsFileContents())
        return false;
    const QString target = resolved(path);
    if (writeLeavesFolder(target, m_state.project.folder)) {
        m_host.print(QByteArray("\rFile refused (outside the project folder): ") +
            fileBytesOfText(QDir::toNativeSeparators(target)) + "\r");
        return false;
    }
    // A file the user picked in the save dialog was asked about there.
    if (replacing != Replacing::AskedInDialog && !mayReplace(window, target, replacing))
        return false;
    QString reason;
    const QByteArray bytes =
        window.kind() == DocumentKind::Readout ? withCrLfLineEnds(window.bytes()) : window.bytes();
    if (!saveFileSafely(target, bytes, &reason)) {
        const QString shown = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath());
        m_host.message(QStringLiteral("Error"),
            QStringLiteral("Could not save ") + shown + QStringLiteral(":\r") + reason,
            Host::Icon::Exclamation);
        return false;
    }
    window.setModified(false);
    window.setFileOnDisk(target);
    window.setDeclinedTarget(QString());
    return true;
}

void DocumentFiles::saveDocument(DocumentWindow& window)
{
    saveDocument(window, Replacing::Ask);
}

void DocumentFiles::saveDocument(DocumentWindow& window, Replacing replacing)
{
    // A text the user cannot edit, such as a greeting file, still holds what
    // its file holds; writing it back could only fail, and say so at every
    // Save All, where the program's own folder is read-only.
    if (window.editorControl() && window.editorControl()->isReadOnly() && !window.isModified())
        return;
    const QString caption = window.caption();
    if (needsSaveAs(caption))
        saveDocumentAs(window);
    else
        writeDocument(window, caption, replacing);
}

bool DocumentFiles::saveDocumentAs(DocumentWindow& window)
{
    const QString proposed = proposedSaveAsPath(window.caption(), window.kind());
    QString chosen = m_dialogs.getSaveFileName(&window, proposed, m_state.project.folder);
    // "(untitled)" stands for a name not given yet; a file under it would be
    // asked about at every save.
    while (!chosen.isEmpty() && isUntitledPlaceholder(chosen)) {
        m_host.message(QStringLiteral("Save As"),
            QStringLiteral("\"(untitled)\" is no file name. Please choose another."),
            Host::Icon::Exclamation);
        chosen = m_dialogs.getSaveFileName(&window, proposed, m_state.project.folder);
    }
    if (chosen.isEmpty())
        return false;
    // A document not written is still the file it was: its caption and tab
    // keep naming that file, and it stays modified.
    if (window.handler().holdsFileContents() &&
        !writeDocument(window, chosen, Replacing::AskedInDialog))
        return true;
    DocumentTabs& tabs = m_documents.tabs();
    if (const int tab = m_documents.session().findChildsTabButton(window.id()); tab >= 0) {
        const DocumentRecord* record = tabs.record(tab);
        tabs.setText(tab, savedTabText(chosen, record && record->is_component));
        m_area.placeMdiClient(m_area.tabStrip()->multiRow(), m_area.tabStrip()->colored());
    }
    window.setCaption(chosen);
    m_documents.refreshLoadedFiles();
    return true;
}

void DocumentFiles::saveAllDocuments()
{
    DocumentSession& session = m_documents.session();
    for (int tab = 0; tab < m_documents.tabs().count(); ++tab)
        if (DocumentWindow* window = m_documents.window(session.tabWindow(tab)))
            saveDocument(*window, Replacing::PassOverDeclined);
}

DocumentWindow* DocumentFiles::openWithDialog(
    DocumentKind kind, bool isComponent, const QString& title)
{
    // Until a file was chosen, a dialog starts in the folder relative names
    // are taken from (the project's), not in whatever folder the process
    // was started from.
    QString initial = m_openDialogPath;
    if (initial.isEmpty() && m_currentFolder && !m_currentFolder().isEmpty())
        initial = QDir::toNativeSeparators(m_currentFolder() + QLatin1Char('/'));
    const QString chosen =
        m_dialogs.getOpenFileName(m_dialogOwner, title, initial, openFilters(kind));
    if (chosen.isEmpty())
        return nullptr;
    m_openDialogPath = chosen;
    // A source document takes the assembler the panel shows.
    if (documentKindRow(kind).takesAssembler)
        readLeftPanel(m_state, m_panel, m_host);
    return openDocumentFile(chosen, fileNameOfPath(chosen), kind, 0, isComponent);
}

DocumentWindow* DocumentFiles::openSourceFile(bool isComponent, const QString& title)
{
    return openWithDialog(DocumentKind::Asm, isComponent, title);
}

DocumentWindow* DocumentFiles::openBinaryFile(bool isComponent, const QString& title)
{
    return openWithDialog(DocumentKind::Hex, isComponent, title);
}

DocumentWindow* DocumentFiles::openTextFile(bool isComponent, const QString& title)
{
    return openWithDialog(DocumentKind::Text, isComponent, title);
}

bool DocumentFiles::adoptIntoProjectFolder(DocumentWindow& window, const QString& name)
{
    const QString path = window.caption();
    const QString adopted = ::adoptIntoProjectFolder(path, name, m_state.project.folder);
    if (adopted == path)
        return false;
    window.setCaption(adopted);
    window.setModified(true);
    m_documents.refreshLoadedFiles();
    return true;
}

DocumentWindow* DocumentFiles::newDocument(int command)
{
    const NewDocumentCommand* row = newDocumentCommand(command);
    if (!row)
        return nullptr;
    if (row->readsLeftPanel)
        readLeftPanel(m_state, m_panel, m_host);
    DocumentWindow* window = m_documents.createNewFile(
        row->caption, QLatin1String(kUntitledName), row->kind, 0, row->isComponent);
    if (!window)
        return nullptr;
    if (row->movesIntoProject)
        adoptIntoProjectFolder(*window, QLatin1String(kUntitledName));
    saveDocumentAs(*window);
    return window;
}

DocumentWindow* DocumentFiles::openDocument(int command)
{
    const OpenFileCommand* row = openFileCommand(command);
    if (!row)
        return nullptr;
    DocumentWindow* window = openWithDialog(row->kind, row->isComponent, row->title);
    if (window && row->isComponent) {
        // The component's file is copied into the project folder under the
        // name chosen in the dialog.
        adoptIntoProjectFolder(*window, fileNameOfPath(window->caption()));
        saveDocument(*window);
    }
    return window;
}

void DocumentFiles::saveFile()
{
    m_state.current.child_window = m_documents.activeWindow();
    if (DocumentWindow* window = m_documents.activeDocument()) {
        m_openDialogPath = window->caption();
        saveDocument(*window);
    }
}

void DocumentFiles::saveFileAs()
{
    m_state.current.child_window = m_documents.activeWindow();
    if (DocumentWindow* window = m_documents.activeDocument())
        saveDocumentAs(*window);
}

QList<int> DocumentFiles::commands()
{
    return newDocumentCommands() + openFileCommands() + QList<int>{Cmd::SaveFile, Cmd::SaveFileAs};
}

bool DocumentFiles::perform(int command)
{
    if (newDocumentCommand(command))
        newDocument(command);
    else if (openFileCommand(command))
        openDocument(command);
    else if (command == Cmd::SaveFile)
        saveFile();
    else if (command == Cmd::SaveFileAs)
        saveFileAs();
    else
        return false;
    return true;
}
