#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/project/newprojectdialog.h>
#include <app/project/projectlifecycle.h>
#include <app/project/projectview.h>
#include <core/documents/documentpaths.h>
#include <core/documents/filepanel.h>
#include <core/documents/tabpacket.h>
#include <core/host/host.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/settingfolder.h>
#include <core/shell/programstate.h>

namespace {

// A title names one folder below the projects folder; one that would name a
// folder elsewhere, or several, is refused.
bool isPlainTitle(const QString& title)
{
    return title != QLatin1String(".") && title != QLatin1String("..") &&
        !title.contains(QLatin1Char('/')) && !title.contains(QLatin1Char('\\')) &&
        !title.contains(QLatin1Char(':'));
}

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

ProjectLifecycle::ProjectLifecycle(ProgramState& state, DocumentManager& documents,
    DocumentFiles& files, LeftPanelModel& panel, ProjectView& view, Host& host,
    FileDialogs& dialogs, QObject* parent)
    : QObject(parent), m_state(state), m_documents(documents), m_files(files), m_panel(panel),
      m_view(view), m_host(host), m_dialogs(dialogs),
      m_file(state, m_profile, documents.tabs(), panel, documents.session(), documents, host)
{
}

ProjectLifecycle::CreateResult ProjectLifecycle::createProject(
    const QString& title, const QString& author, const QString& description)
{
    CreateResult result = CreateResult::Created;
    if (title.isEmpty()) {
        result = CreateResult::EmptyTitle;
    } else if (!isPlainTitle(title)) {
        m_host.message(QStringLiteral("Oh oh..."),
            QStringLiteral(
                "A project title names one folder:\rit cannot hold \\ / : or be . or .."),
            Host::Icon::Exclamation);
        result = CreateResult::BadTitle;
    } else {
        closeProject();
        const QString folder = projectsFolder(m_state) + QDir::separator() + title;
        if (QDir(folder).exists()) {
            m_host.message(QStringLiteral("Oh oh..."),
                QStringLiteral("That project already exists!\rPlease choose another title."),
                Host::Icon::Exclamation);
            result = CreateResult::Exists;
        } else if (!QDir().mkpath(folder)) {
            // A fresh program folder has no projects folder yet: it is made
            // with the project's. Where neither can be made, no project may
            // seem open whose every save would fail.
            m_host.message(QStringLiteral("Oh oh..."),
                QStringLiteral("Could not create the project folder\r%1")
                    .arg(QDir::toNativeSeparators(folder)),
                Host::Icon::Exclamation);
            result = CreateResult::NoFolder;
        } else {
            m_state.project.folder = folder;
            m_state.project.name = title;
            m_state.project.file_name.clear();
            m_state.project.run_command.clear();
            m_state.project.run_delay.clear();
            m_view.setFrameCaption(title);
            m_profile.author = author;
            m_profile.description = description;
            m_panel.clearItems(LeftPanelId::DiskNames);
            writeProjectFile();
        }
    }
    m_view.applyCommandRules();
    return result;
}

void ProjectLifecycle::runCreateDialog()
{
    NewProjectDialog dialog(
        [this](const QString& title, const QString& author, const QString& description) {
            return createProject(title, author, description) == CreateResult::Created;
        },
        m_view.dialogOwner());
    dialog.exec();
}

void ProjectLifecycle::openProject(const QString& path)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        // The dialog starts in the projects folder with no file name typed.
        chosen = m_dialogs.getOpenFileName(m_view.dialogOwner(), QStringLiteral("Open Project"),
            projectsFolder(m_state) + QDir::separator(),
            {{QStringLiteral("Zephra Project (*.zph)"), QStringLiteral("*.zph")},
                {QStringLiteral("Corvel Project (*.cvl)"), QStringLiteral("*.cvl")}},
            QStringLiteral("zph"));
        if (chosen.isEmpty())
            return;
        m_view.redrawFrame();
        closeProject();
    }
    WaitCursor wait;
    openProjectFile(QDir::toNativeSeparators(chosen));
}

void ProjectLifecycle::openProjectFile(const QString& path)
{
    const QScopedValueRollback busy(m_busy, true);
    m_state.project.current_disk_name = QStringLiteral("[none]");
    updateFilePanel(m_state, m_panel, m_host);
    m_state.project.folder = folderOfPath(path);
    const QString fileName = path == m_state.project.folder ? QString() : fileNameOfPath(path);
    // A file name without a dot opens its components but leaves no project open.
    m_state.project.name = projectNameOfFile(fileName);
    // The header values a file does not hold must not come from the project
    // opened before it (a .cvl without a description).
    m_profile = ProjectProfile();
    m_state.project.run_command.clear();
    m_state.project.run_delay.clear();
    {
        // The component windows are laid out once, not again for each one
        // a project of a hundred opens.
        m_documents.beginOpeningMany();
        const auto opened = qScopeGuard([this] { m_documents.endOpeningMany(); });
        m_file.readProjectFile(fileName, *this);
    }
    const auto outcome = m_file.lastReadOutcome();
    if (outcome == ProjectFile::ReadOutcome::Missing ||
        outcome == ProjectFile::ReadOutcome::NotAProject) {
        // Nothing was opened: no project is either.
        m_state.project.name.clear();
        m_state.project.file_name.clear();
        m_state.project.folder = projectsFolder(m_state);
        m_view.setFrameCaption(QString());
        m_view.applyCommandRules();
    }
    updateFilePanel(m_state, m_panel, m_host);
    m_view.redrawRightPanel();
}

DocumentId ProjectLifecycle::openComponent(
    const QString& className, const QString& path, const QString& tabText, const QString& assembler)
{
    Q_UNUSED(assembler); // a new document takes the current assembler
    DocumentKind kind = DocumentKind::Text;
    kindFromClassName(className, &kind);
    DocumentWindow* window = m_files.openDocumentFile(path, tabText, kind, 0, true);
    return window ? window->id() : kNoDocument;
}

void ProjectLifecycle::readingFinished()
{
    m_view.setFrameCaption(m_state.project.name);
    m_view.applyCommandRules();
}

void ProjectLifecycle::closeProject()
{
    const QScopedValueRollback busy(m_busy, true);
    DocumentSession& session = m_documents.session();
    session.updateCurrentChild();
    DocumentTabs& tabs = m_documents.tabs();
    // Every document is asked about first, the last tab first; Cancel asks
    // the same document again until it is saved or discarded. The project
    // file is written after the answers, so that a component named in them
    // (a new one saved at this point) is listed under its name.
    for (int tab = tabs.count() - 1; tab >= 0; --tab)
        if (const DocumentRecord* record = tabs.record(tab))
            m_documents.askToSaveUntilAnswered(record->child_window);
    // The questions loaded each record into the current state: the active
    // document's values go back there before the file is written from it.
    if (const int active = session.findChildsTabButton(m_documents.activeWindow()); active >= 0)
        getTabPacket(m_state, tabs, m_host, active);
    writeProjectFile();
    // Then every document closes; none of them asks again.
    while (tabs.count() > 0) {
        const int last = tabs.count() - 1;
        const DocumentRecord* record = tabs.record(last);
        if (!record || !m_documents.window(record->child_window)) {
            // A tab whose window is gone can only be dropped.
            tabs.removeTab(last);
            continue;
        }
        m_documents.requestClose(record->child_window);
    }
    m_state.project.name.clear();
    m_state.project.file_name.clear();
    m_state.project.read_incomplete = false;
    m_state.project.file_kept = false;
    m_state.project.run_command.clear();
    m_state.project.run_delay.clear();
    m_view.setFrameCaption(QString());
    m_state.project.folder = projectsFolder(m_state);
    // The panel shows no project's component any more.
    updateFilePanel(m_state, m_panel, m_host);
    m_view.applyCommandRules();
}

bool ProjectLifecycle::writeProjectFile()
{
    return m_file.writeProjectFile(m_state.project.name);
}
