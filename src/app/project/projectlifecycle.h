#pragma once
#include <QObject>
#include <core/project/projectfile.h>

class DocumentFiles;
class DocumentManager;
class FileDialogs;
class Host;
class LeftPanelModel;
class ProjectView;
struct ProgramState;

// At most one project is open: creating, opening, saving and closing it.
class ProjectLifecycle : public QObject, private ProjectDocumentOpener {
    Q_OBJECT
public:
    enum class CreateResult { EmptyTitle, BadTitle, Exists, NoFolder, Created };

    ProjectLifecycle(ProgramState& state, DocumentManager& documents, DocumentFiles& files,
        LeftPanelModel& panel, ProjectView& view, Host& host, FileDialogs& dialogs,
        QObject* parent = nullptr);

    ProjectProfile& profile() { return m_profile; }
    ProjectFile& projectFile() { return m_file; }

    // Create New Project with the dialog's texts; the dialog stays open unless Created.
    CreateResult createProject(
        const QString& title, const QString& author, const QString& description);
    // An empty path asks the user for the project file (closing the open
    // project once one is chosen); a path given at start-up is opened as it is.
    void openProject(const QString& path);
    void closeProject();
    bool writeProjectFile();
    // True while a project is being read or closed: its tabs are then only
    // partly there, so a project file written meanwhile would lose components.
    bool isBusy() const { return m_busy; }

    // Create New Project: the modal "Create a New Project" dialog.
    void runCreateDialog();

private:
    DocumentId openComponent(const QString& className, const QString& path, const QString& tabText,
        const QString& assembler) override;
    void readingFinished() override;
    void openProjectFile(const QString& path);

    ProgramState& m_state;
    DocumentManager& m_documents;
    DocumentFiles& m_files;
    LeftPanelModel& m_panel;
    ProjectView& m_view;
    Host& m_host;
    FileDialogs& m_dialogs;
    ProjectProfile m_profile;
    ProjectFile m_file;
    bool m_busy = false;
};
