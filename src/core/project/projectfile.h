#pragma once
#include <QDir>
#include <QString>
#include <QStringList>
#include <core/documents/documentrecord.h>

class DocumentSession;
class DocumentTabs;
class DocumentWindows;
class Host;
class LeftPanelModel;
struct ProgramState;

// The project's own texts, typed in Create New Project and kept in its file.
struct ProjectProfile {
    static constexpr int kTextCapacity = 512; // characters including the terminator
    QString author;
    QString description;
};

// What the project reader needs of the application's document windows.
class ProjectDocumentOpener {
public:
    virtual ~ProjectDocumentOpener() = default;

    // Opens the file at `path` in a new document window of class `className`
    // ("asm", "hex", "text", "dasm"; letter case as the file has it) as a
    // project component: its tab and record come from
    // DocumentSession::attachNewWindow(window, tabText, true). `assembler` is
    // the current assembler, passed on as every open passes it. Returns the
    // new window, or kNoDocument when the file cannot be opened; then no
    // window is made and nothing is shown.
    virtual DocumentId openComponent(const QString& className, const QString& path,
        const QString& tabText, const QString& assembler) = 0;

    // Called at the end of every reading, failed or not, after the left panel
    // shows the result: the frame caption follows the project name and the
    // commands are brought up to date.
    virtual void readingFinished() { }
};

// The project file: its header (author, description, emulator system, the
// virtual disks and how they are made) and one line per component window with
// that document's build settings. The writer walks the tabs through the
// current document state as every whole-project operation does, and then
// gives the state back the active document's values.
class ProjectFile {
public:
    ProjectFile(ProgramState& state, ProjectProfile& profile, DocumentTabs& tabs,
        LeftPanelModel& panel, DocumentSession& session, DocumentWindows& windows, Host& host);

    // Writes project folder / projectName + ".zph" through the safe save (an
    // earlier file stays as it was when writing fails). Nothing happens, and
    // the result is true, when the name is empty. A failure shows "Error while
    // updating your project container (.zph file)!", followed by the file's
    // path and the reason, with the caption "Error" and returns false.
    // After a reading that did not complete, the user is asked whether the
    // file may be replaced; No keeps it (and every later write leaves it)
    // and the result is true.
    bool writeProjectFile(const QString& projectName);

    // Reads project folder / fileName (a ".zph" or an earlier ".cvl" file)
    // with the project folder already set: the disk list and header values go
    // into the left panel and the state, each component line opens its file
    // through `opener` and fills the new document's record. Component paths
    // are the project folder, `separator` and the component's file name. A
    // failure stops the reading, keeps what was read before it and prints
    // "\rError reading project file!\r" + folder + "\r" + fileName to the
    // readout; the closing steps run in every case. Returns false after a failure.
    bool readProjectFile(const QString& fileName, ProjectDocumentOpener& opener,
        QChar separator = QDir::separator());

    // How the last reading ended. A file that cannot be opened says so in a
    // message ("Missing"), and so does one in which no project key and no
    // component section was found ("NotAProject"); the caller then leaves
    // no project open. After anything but Complete the next write asks first.
    enum class ReadOutcome { Complete, Incomplete, Missing, NotAProject };
    ReadOutcome lastReadOutcome() const { return m_lastRead; }

private:
    void readHeaderLine(const QString& line);
    void readComponentLine(const QString& line, ProjectDocumentOpener& opener, QChar separator);
    // Keeps the line of a component that is not opened, to be written back as it came.
    void keepComponentLine(const QStringList& fields);
    QByteArray componentLine(int tab);

    ProgramState& m_state;
    ProjectProfile& m_profile;
    DocumentTabs& m_tabs;
    LeftPanelModel& m_panel;
    DocumentSession& m_session;
    DocumentWindows& m_windows;
    Host& m_host;
    ReadOutcome m_lastRead = ReadOutcome::Complete;
    bool m_sawProjectLine = false;
    // Where each image_name line of the file being read landed in the disk
    // list: a component's disk index counts those lines, and a repeated
    // name is listed once.
    QList<int> m_diskPlaces;
    // The component lines whose files could not be opened (a file moved away
    // for a while, a name refused as leading outside the folder) and the
    // folder they were read in: written back as they came, so that a save
    // does not drop a component and its settings.
    QString m_keptFolder;
    QList<QStringList> m_keptComponents;
};

// The fields of a component line: split at commas, several commas in a row
// counting as one; a field that begins with a double quote runs to the next
// double quote (or the end of the line) and loses its quotes, so it may hold
// commas and blanks; the rest of such a field up to the next comma is
// ignored. At most maxFields fields are taken when maxFields > 0.
QStringList componentLineFields(QStringView line, int maxFields = 0);

// Whether a component's file name names a file of the project folder itself.
// A project folder may come from someone else, so a name that could lead
// elsewhere is refused: one with a folder part in either separator, "." or
// "..", a drive or stream colon, and a link whose target lies outside the folder.
bool isProjectFolderFileName(const QString& projectFolder, const QString& name);
