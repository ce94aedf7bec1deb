#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <core/documents/documentkind.h>
#include <core/files/opendialogs.h>
#include <functional>

class DocumentArea;
class DocumentManager;
class DocumentWindow;
class FileDialogs;
class Host;
class LeftPanelModel;
class QWidget;
struct ProgramState;

// Moves documents between files and document windows: opening a file into a
// new window, writing a window to its file, Save, Save As and Save All, the
// open dialogs and the File and Project menu commands that make or open
// documents. A window's caption is its file's full path.
//
// Saving never destroys the file that was there: the new content replaces it
// only once all of it is written. A document that could not be written stays
// modified and the user is told which file and why.
class DocumentFiles : public QObject {
    Q_OBJECT
public:
    // Installs itself as the saver of the close prompt's Yes.
    DocumentFiles(ProgramState& state, DocumentManager& documents, DocumentArea& area,
        LeftPanelModel& panel, Host& host, FileDialogs& dialogs, QObject* parent = nullptr);

    // A new window for the file at `path` (its caption) holding the file's
    // bytes, unmodified, the caret at the start; nothing is read into a
    // disassembly window. Null, with no window made and nothing shown, when
    // the file cannot be read.
    DocumentWindow* openDocumentFile(const QString& path, const QString& tabText, DocumentKind kind,
        int extraStyle, bool isComponent);

    // Writes the window's contents to `path` and clears its modify flag. On
    // failure the old file stays as it was, the flag stays set and a message
    // names the file and the reason; returns false. A disassembly window
    // writes nothing. A name in the project folder that leads out of it (a
    // link) is not written through: a readout line says so. A file there
    // that this document was not read from or last written to (a component
    // moved into the project folder next to a file of its name) is replaced
    // only when the user says Yes; No keeps it, says so in the readout and
    // returns false. The window remembers the file No kept (see saveAllDocuments).
    // So is the document's own file once someone else changed it since the
    // document read or wrote it (another program, another window on it).
    bool writeDocumentFile(DocumentWindow& window, const QString& path);

    // Writes the window to its caption; a caption ending in ")" goes to Save
    // As. An unmodified read-only text (a greeting file) is left as it is.
    // The user asked for this document by name: a file the user once would
    // not let it replace is asked about again.
    void saveDocument(DocumentWindow& window);
    // Asks for a path and writes the window there; the caption becomes that
    // path and the tab its file name ("* " kept for a component). False when
    // the dialog was cancelled.
    bool saveDocumentAs(DocumentWindow& window);
    // saveDocument for the window of every tab, in tab order; Save All, the
    // timed backup and Build All. A document whose save would replace the
    // file the user answered No for is passed over without a box: the
    // readout says so once for that file, and the document stays modified.
    // A document the user did not change is not written over its file when
    // someone else changed that file since: there is nothing to save.
    void saveAllDocuments();

    // The open dialogs: the chosen file opens in a window of the dialog's
    // kind. Null when cancelled or when the file cannot be read.
    DocumentWindow* openSourceFile(bool isComponent, const QString& title);
    DocumentWindow* openBinaryFile(bool isComponent, const QString& title);
    DocumentWindow* openTextFile(bool isComponent, const QString& title);
    DocumentWindow* openWithDialog(DocumentKind kind, bool isComponent, const QString& title);

    // When the window's folder is not the project folder (compared without
    // regard to case), its caption becomes project folder + separator + name
    // and it is marked modified. True when it moved.
    bool adoptIntoProjectFolder(DocumentWindow& window, const QString& name);

    // --- commands of the File and Project menus ---
    // New Source, Binary and Text File and the New ... Component commands: a
    // new document, then Save As on it. Null for another id.
    DocumentWindow* newDocument(int command);
    // Open Source, Binary and Text File and the Open ... Component commands:
    // the open dialog; a component is then moved into the
    // project folder and saved there. Null when nothing was opened or for another id.
    DocumentWindow* openDocument(int command);
    // Save File and Save File As: on the active document window, nothing without one.
    void saveFile();
    void saveFileAs();
    // Runs one of the commands above; false for an id that is none of them.
    bool perform(int command);
    static QList<int> commands();

    // The open dialogs start with the last path they were given: the file
    // chosen last, or what the frame or the build put there.
    void setOpenDialogPath(const QString& path) { m_openDialogPath = path; }
    QString openDialogPath() const { return m_openDialogPath; }

    // The folder a caption without one (a new document never named) is
    // written in; unset, the process's working folder.
    void setCurrentFolder(std::function<QString()> folder) { m_currentFolder = std::move(folder); }

    // The frame: owner of the open dialogs.
    void setDialogOwner(QWidget* owner) { m_dialogOwner = owner; }

private:
    QString resolved(const QString& path) const;
    // How a save treats a file there that the document was not read from.
    enum class Replacing {
        Ask, // the user asked for this save: the question is put
        PassOverDeclined, // a save point: a file the user said No for is kept unasked
        AskedInDialog, // the user picked the path in the save dialog, which asked
    };
    void saveDocument(DocumentWindow& window, Replacing replacing);
    bool writeDocument(DocumentWindow& window, const QString& path, Replacing replacing);
    // Whether writing the window to `target` may replace what is there.
    bool mayReplace(DocumentWindow& window, const QString& target, Replacing replacing);

    ProgramState& m_state;
    DocumentManager& m_documents;
    DocumentArea& m_area;
    LeftPanelModel& m_panel;
    Host& m_host;
    FileDialogs& m_dialogs;
    QString m_openDialogPath;
    std::function<QString()> m_currentFolder;
    QWidget* m_dialogOwner = nullptr;
};
