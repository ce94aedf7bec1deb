/*
 * Checks how projects are created, opened, saved and closed, at two levels. Tests on the Lifecycle
 * rig call ProjectLifecycle directly, with a recording view and scripted answers where a frame and
 * a user would be; tests on IdeSession start the program and drive it by commands. The usual path
 * copies the example project into a temporary folder, alters it where the case needs that, opens
 * it, acts, and compares tabs, messages and the bytes of the project file. Scripted answers have
 * to be queued before the call that asks for them, because the question is answered while that
 * call runs.
 */
#include "documentfilesrig.h"
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/project/leftpanel.h>
#include <app/project/projectlifecycle.h>
#include <app/project/projectview.h>
#include <app/shell/framemenus.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/defaultpaths.h>
#include <core/settings/settingstable.h>

namespace {

// What the lifecycle shows outside the documents, recorded.
struct RecordingProjectView : ProjectView {
    // Keeps a reference to the state, not a copy, so that applyCommandRules() sees whether a
    // project is open at the moment of the call. The state must outlive the view.
    explicit RecordingProjectView(const ProgramState& state) : m_state(state) { }
    void setFrameCaption(const QString& text) override { captions << text; }
    // Frame redraws are neither counted nor checked here.
    void redrawFrame() override { }
    void redrawRightPanel() override { ++panelRedraws; }
    // Whether a project was open each time the menus were brought up to date.
    void applyCommandRules() override { updates << m_state.project.isOpen(); }
    QWidget* dialogOwner() override { return &owner; }

    // Empty both when no caption was ever set and when the last one set was empty, so a test that
    // expects an empty caption accepts either.
    QString caption() const { return captions.isEmpty() ? QString() : captions.last(); }

    QStringList captions;
    QList<bool> updates;
    int panelRedraws = 0;
    QWidget owner;

private:
    // Has to be the very state the lifecycle changes; a copy would go on reporting the project as
    // it was at construction.
    const ProgramState& m_state;
};

// A project lifecycle over its documents, without a frame.
struct Lifecycle : DocumentFilesRig {
    // Members are built in the order they are declared, after the base, and destroyed in reverse.
    // The project therefore goes first, then the view it refers to, then the temporary folder.
    QTemporaryDir home;
    RecordingProjectView view{state};
    // Takes the view and the base's parts by reference, so it has to stay below the view.
    ProjectLifecycle project{state, documents, files, panel, view, host, dialogs};

    // Leaves the rig with its settings made from the temporary folder, its panel registered and no
    // project open. Tests change settings after this and before their first call on the project.
    Lifecycle()
    {
        setDefaultIni(state, host, QDir::toNativeSeparators(home.path()));
        // Registered by address, which is why the destructor has to take it out again.
        state.dialogs.add(kLeftPanelDialog, &panel);
        // The profiles the example project names are installed.
        panel.setItems(LeftPanelId::Assembler, {"", "ZASM09"});
        // The lambda reads the folder when it is called, so the file code follows whichever
        // project is open then. It captures this, and so must not be called once the rig is gone.
        files.setCurrentFolder([this] { return state.project.folder; });
    }
    // A destructor's body runs before members and bases are destroyed, so the state and the panel
    // both still exist here.
    ~Lifecycle() { state.dialogs.remove(kLeftPanelDialog, &panel); }
};

} // namespace

// Qt Test runs each private slot as a test, and one that has a partner ending in _data runs once
// per row of it. The class holds no data: a test builds its own rig or session, so none depends on
// what another left behind.
class ProjectLifecycleTest : public QObject {
    Q_OBJECT
private slots:
    // The three refusals come first on the same rig, so the later success also shows that a
    // refused title leaves nothing in the way of the next try.
    void createNewProject()
    {
        Lifecycle f;
        const QString projects = f.state.settings.projects_path;
        // An empty folder is enough for the title to count as taken; no project file is put in it.
        // The call makes the projects folder as well.
        QDir().mkpath(projects + "/Taken");
        using R = ProjectLifecycle::CreateResult;
        QCOMPARE(f.project.createProject("", "me", "x"), R::EmptyTitle);
        QCOMPARE(f.project.createProject("../outside", "me", "x"), R::BadTitle);
        // With the projects folder directly below home, "../outside" would land at home/outside.
        // Its absence shows that the title was refused before a folder was made from it.
        QVERIFY(!QDir(f.home.path() + "/outside").exists());
        QCOMPARE(f.project.createProject("Taken", "me", "x"), R::Exists);
        QCOMPARE(f.host.messages.last().text,
            QString("That project already exists!\rPlease choose another title."));
        QCOMPARE(f.host.messages.last().caption, QString("Oh oh..."));
        // No refusal may leave a project half open: the state holds none and no caption was set.
        QVERIFY(!f.state.project.isOpen());
        QCOMPARE(f.view.caption(), QString());

        QCOMPARE(f.project.createProject("Game", "Ann", "A game"), R::Created);
        const QString folder = projects + "/Game";
        // The new folder holds the project file alone, named after the title. The filter lists
        // files, so a subfolder would go unnoticed here.
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"Game.zph"});
        // Read as bytes, since the two tabs between key and value and the \r\n line ends are part
        // of what is checked.
        const QByteArray file = fileBytes(folder + "/Game.zph");
        QVERIFY(
            file.startsWith("project_author\t\t\"Ann\"\r\nproject_description\t\t\"A game\"\r\n"));
        // A project without components is written without the section header.
        QVERIFY(!file.contains("[projectfiles]"));
        QCOMPARE(f.view.caption(), QString("Game"));
        // The menus learn of the project once it is open.
        QCOMPARE(f.view.updates.last(), true);
    }

    // A fresh program folder has no projects folder: the new project makes
    // it. Where the folder cannot be made, no project is left open to fail
    // at every save.
    void createNewProjectMakesItsFolder_data()
    {
        QTest::addColumn<QString>("projects"); // below the program folder
        QTest::addColumn<bool>("created");
        QTest::newRow("no projects folder yet") << "Projects" << true;
        // The missing parent has to be made too, so making just the last level would fail this
        // row.
        QTest::newRow("two levels missing") << "Work/Projects" << true;
        // The test puts a plain file at that name, and no folder can be made beneath a file. This
        // makes the failure without changing permissions.
        QTest::newRow("below a plain file") << "plain/Projects" << false;
    }
    void createNewProjectMakesItsFolder()
    {
        QFETCH(QString, projects);
        QFETCH(bool, created);
        Lifecycle f;
        // Written for all three rows, though it matters just to the one whose path runs through
        // it.
        putFile(f.home.filePath("plain"), "not a folder");
        f.state.settings.projects_path = QDir::toNativeSeparators(f.home.filePath(projects));
        using R = ProjectLifecycle::CreateResult;
        QCOMPARE(
            f.project.createProject("Game", "Ann", "A game"), created ? R::Created : R::NoFolder);
        const QString file = f.home.filePath(projects + "/Game/Game.zph");
        // One flag decides the outcome as a whole: the file on disk, the open project and the
        // silence of the host go together, and a failure turns all three round.
        QCOMPARE(QFile::exists(file), created);
        QCOMPARE(f.state.project.isOpen(), created);
        QCOMPARE(f.host.messages.isEmpty(), created);
        if (!created) {
            QVERIFY(
                f.host.messages.last().text.startsWith("Could not create the project folder\r"));
            QCOMPARE(f.view.caption(), QString());
        }
    }

    // Follows one project through opening and closing, with no edit between, so what differs
    // afterwards comes from the lifecycle itself.
    void openTheExampleAndClose()
    {
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        // Taken before the project is opened, as closing writes to the same file.
        const QByteArray original = fileBytes(folder + "/Example.zph");
        f.project.openProject(folder + "/Example.zph");
        QCOMPARE(f.view.caption(), QString("Example"));
        DocumentTabs& tabs = f.documents.tabs();
        QCOMPARE(tabs.count(), 3);
        // A component's tab shows "* " before the file name. The tabs stand in the order
        // hello.asm, notes.txt, bars.asm, and other tests rely on it when they take tab 0 or tab
        // 2.
        QCOMPARE(tabs.text(0), QString("* hello.asm"));
        QCOMPARE(tabs.text(1), QString("* notes.txt"));
        QCOMPARE(tabs.text(2), QString("* bars.asm"));
        QCOMPARE(tabs.record(2)->disk_index, 0);
        QCOMPARE(f.panel.items(LeftPanelId::DiskNames), (QStringList{"disk1"}));
        DocumentWindow* hello = f.documents.window(tabs.record(0)->child_window);
        QCOMPARE(hello->kind(), DocumentKind::Asm);
        // The window has to hold the file byte for byte, line ends included.
        QCOMPARE(hello->bytes(), fileBytes(folder + "/hello.asm"));
        QCOMPARE(f.view.updates.last(), true);
        QVERIFY(f.view.panelRedraws > 0);
        QVERIFY(f.host.messages.isEmpty());
        // The windows are laid out together: the last one opened is active
        // and fills the area, as if each had been opened alone.
        const QList<QMdiSubWindow*> subs = f.area.mdiArea()->subWindowList();
        // subWindowList() gives creation order by default, so last() is the window opened last.
        QCOMPARE(subs.size(), 3);
        QCOMPARE(f.area.mdiArea()->activeSubWindow(), subs.last());
        // The comparison works both ways: the last window must be maximized and the others must
        // not be.
        for (QMdiSubWindow* sub : subs)
            QCOMPARE(sub->isMaximized(), sub == subs.last());

        f.project.closeProject();
        QCOMPARE(tabs.count(), 0);
        QCOMPARE(f.view.caption(), QString());
        QCOMPARE(f.view.updates.last(), false);
        // Closing sends the folder back to the projects folder, so the next Open Project does not
        // start in the project just closed.
        QCOMPARE(f.state.project.folder, f.state.settings.projects_path);
        // Nothing was changed, so the project file is written back as it was.
        QCOMPARE(fileBytes(folder + "/Example.zph").split('\n'), original.split('\n'));
    }

    void openingWhatIsNoProjectLeavesNoneOpen_data()
    {
        QTest::addColumn<QByteArray>("file");
        // "@" marks where the message names the path, which is known only once the session has its
        // home folder.
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray("<none>") << "Cannot open the project file\r@";
        QTest::newRow("random bytes")
            << QByteArray("\x8f\x01zq \xff\xfe\r\n\x02\x9a x y\n") << "@\ris not a project file.";
    }
    // Needs the whole program rather than the rig, because the window caption and the state of a
    // menu command are checked too.
    void openingWhatIsNoProjectLeavesNoneOpen()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        IdeSession s;
        copyCatalogue(s.home());
        const QString path = QDir::toNativeSeparators(s.path("Missing.zph"));
        if (file != "<none>")
            putFile(path, file);
        // A project that cannot be opened must not stop the program: the start still succeeds,
        // with one message.
        QVERIFY(s.start(path));
        QCOMPARE(s.host.messages.size(), 1);
        QCOMPARE(s.host.messages.at(0).text, text.replace("@", path));
        // Which project the program holds open, and where it looks for one.
        QVERIFY(!s.ide().state().project.isOpen());
        QCOMPARE(s.mainWindow()->caption(), QString("Zephra IDE"));
        QCOMPARE(s.ide().state().project.folder, s.ide().state().settings.projects_path);
        QVERIFY(!s.action(Cmd::NewSourceComponent)->isEnabled());
        s.ide().closeSequence(); // what closing the main window runs
        // Still the one message from the start: closing has no project to save and so nothing to
        // ask or report.
        QCOMPARE(s.host.messages.size(), 1);
        // fileBytes() gives "<unreadable>" for a file it cannot read, so the first row shows that
        // closing did not create the missing project. The second shows that a file which is no
        // project keeps its bytes.
        QCOMPARE(fileBytes(path), file == "<none>" ? QByteArray("<unreadable>") : file);
    }

    // A value that cannot be read does not stop the project from opening, but writing the project
    // back would lose it. Closing therefore asks first, and No leaves the file alone.
    void aFileThatDidNotReadWholeIsKeptWhenTheUserSaysNo()
    {
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        QByteArray file = fileBytes(folder + "/Example.zph");
        // Puts a word where a number belongs. The test depends on the example holding this exact
        // entry: without it nothing is replaced and no question comes.
        file.replace("imager_index\t\t\"0\"", "imager_index\t\t\"zero\"");
        putFile(folder + "/Example.zph", file);
        f.project.openProject(folder + "/Example.zph");
        QVERIFY(f.state.project.isOpen());
        f.host.answers = {Host::Answer::No};
        f.project.closeProject();
        QCOMPARE(f.host.messages.size(), 1);
        QCOMPARE(f.host.messages.at(0).buttons, Host::Buttons::YesNo);
        QVERIFY(
            f.host.messages.at(0).text.contains(QDir::toNativeSeparators(folder + "/Example.zph")));
        // Compared with the altered text, so "zero" must still stand there.
        QCOMPARE(fileBytes(folder + "/Example.zph"), file);
        // No refuses the writing, not the closing.
        QVERIFY(!f.state.project.isOpen());
    }

    // A new component first named in the save questions of Close Project
    // (or Exit, or opening another project) is in the project file.
    void aComponentNamedInTheCloseQuestionsIsListed_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("name");
        // The start of the component's line in the project file: a word for the kind, then the
        // file name.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<DocumentKind>("kind");
        QTest::newRow("source") << int(Cmd::NewSourceComponent) << "new.asm"
                                << QByteArray("\"asm\",\"new.asm\"") << DocumentKind::Asm;
        QTest::newRow("disassembler") << int(Cmd::NewDisassemblerComponent) << "new.dsm"
                                      << QByteArray("\"dasm\",\"new.dsm\"") << DocumentKind::Dasm;
    }
    // Cancels the first Save As so that the component stays unnamed, then names it during
    // closeProject(). The project file has to be written after that answer, or it would miss the
    // new name.
    void aComponentNamedInTheCloseQuestionsIsListed()
    {
        QFETCH(int, command);
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        QFETCH(DocumentKind, kind);
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        f.project.openProject(folder + "/Example.zph");
        const int before = f.documents.tabs().count();
        f.dialogs.answers << QString(); // the Save As of the new component: Cancel
        // Uses up the empty answer queued just before. The cancelled dialog does not take the
        // document away: the tab count still rises by one.
        f.files.newDocument(command);
        QCOMPARE(f.documents.tabs().count(), before + 1);
        // For the second Save As, which follows the Yes to the save question while the project
        // closes.
        f.dialogs.answers << QDir::toNativeSeparators(folder + "/" + name);
        f.host.answers = {Host::Answer::Yes};
        f.project.closeProject();
        QVERIFY(QFile::exists(folder + "/" + name));
        // On a failure the whole project file is printed, as the missing line alone would tell
        // little.
        QVERIFY2(fileBytes(folder + "/Example.zph").contains(line),
            fileBytes(folder + "/Example.zph").constData());
        QVERIFY(!fileBytes(folder + "/Example.zph").contains("(untitled)"));

        // Opening it again shows that the line can be read back as well as written.
        f.project.openProject(folder + "/Example.zph");
        QCOMPARE(f.documents.tabs().count(), before + 1);
        // Tab indexes start at 0, so with `before` tabs from the example the added component is at
        // index `before`: with 3 tabs, index 3.
        QCOMPARE(f.documents.tabs().text(before), "* " + name);
        QCOMPARE(f.documents.window(f.documents.session().tabWindow(before))->kind(), kind);
    }

    // The left panel shows a component's values only while one is active:
    // a file outside the project and Close Project leave it empty, and an
    // edit made for a component before either is neither lost nor given to
    // another document.
    void theLeftPanelShowsOnlyAComponent()
    {
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        putFile(f.home.filePath("loose.txt"), "not in the project\r\n");
        f.project.openProject(folder + "/Example.zph");
        DocumentManager& documents = f.documents;
        // Tab 2 is bars.asm. Its id is kept because the test comes back to it after other windows
        // were active.
        const DocumentId bars = documents.session().tabWindow(2);
        documents.activate(bars);
        QVERIFY(f.panel.showsComponent());
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("bars.bin"));
        // Typed and left: no command saves it. The value has to be taken over for bars.asm when
        // the next window becomes active.
        f.panel.typeText(LeftPanelId::OutputFilename, "bars2.bin");

        // Opening the file makes it the active window, which is the moment the panel must let go
        // of bars.asm and empty itself.
        DocumentWindow* loose = f.files.openDocumentFile(
            f.home.filePath("loose.txt"), "loose.txt", DocumentKind::Text, 0, false);
        QVERIFY(loose);
        QCOMPARE(documents.activeWindow(), loose->id());
        QVERIFY(!f.panel.showsComponent());
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString());
        QVERIFY(!f.panel.isEnabled(LeftPanelId::Assembler));
        // Typed while the panel stands for no component, so this text belongs to none. The checks
        // on hello.asm and on the project file show that it went nowhere.
        f.panel.typeText(LeftPanelId::OutputFilename, "stray.bin");

        documents.activate(documents.session().tabWindow(0));
        // Neither "bars2.bin" nor "stray.bin" may turn up here.
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("hello.bin"));
        documents.activate(bars);
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("bars2.bin"));
        // Makes the outside file active again, so the project is closed at a moment when the panel
        // shows no component.
        documents.activate(loose->id());

        f.project.closeProject();
        QVERIFY(!f.panel.showsComponent());
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString());
        QVERIFY(!f.panel.isEnabled(LeftPanelId::OutputFilename));
        const QByteArray file = fileBytes(folder + "/Example.zph");
        // The edit reached the file under its own component, though that component was not active
        // at closing.
        QVERIFY2(file.contains("\"bars.asm\",\"bars2.bin\""), file.constData());
        QVERIFY2(file.contains("\"hello.asm\",\"hello.bin\""), file.constData());
        QVERIFY(!file.contains("stray"));
    }

    void theNextProjectTakesNoHeaderValueOfTheOneBefore()
    {
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        // Has neither an author nor a description line, so anything found in those fields later
        // was carried over from the example.
        putFile(folder + "/Old.cvl", "image_name\t\t\"disk1\"\n\n[projectfiles]\n");
        f.project.openProject(folder + "/Example.zph");
        // Guards the test itself: if the example had no description, there would be nothing to
        // carry over and the last checks would prove nothing.
        QVERIFY(!f.project.profile().description.isEmpty());
        f.project.closeProject();
        f.project.openProject(folder + "/Old.cvl");
        QCOMPARE(f.project.profile().author, QString());
        QCOMPARE(f.project.profile().description, QString());
    }

    void openFromTheDialogAndCancel()
    {
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        // An empty answer is Cancel. An empty path passed to openProject() is what makes it ask
        // the dialog.
        f.dialogs.answers << QString();
        f.project.openProject(QString());
        QVERIFY(!f.state.project.isOpen());
        f.dialogs.answers << folder + "/Example.zph";
        f.project.openProject(QString());
        QCOMPARE(f.state.project.name, QString("Example"));
        // A reference into the recorded requests, good as long as no further dialog is asked for
        // below.
        const AnsweredFileDialogs::Request& asked = f.dialogs.requests.last();
        QCOMPARE(asked.title, QString("Open Project"));
        QCOMPARE(asked.defaultSuffix, QString("zph"));
        // The platform's dialog shows the projects folder, with no name typed.
        QDir().mkpath(f.state.settings.projects_path);
        // Set up and inspected, but never shown.
        QFileDialog shown;
        // Qt's own dialog is needed for the search below: a native one has no child widgets to
        // find.
        shown.setOption(QFileDialog::DontUseNativeDialog);
        QtFileDialogs::configureOpenDialog(
            shown, asked.title, asked.path, asked.filters, asked.defaultSuffix);
        QCOMPARE(
            shown.directory().absolutePath(), QDir(f.state.settings.projects_path).absolutePath());
        QCOMPARE(shown.defaultSuffix(), QString("zph"));
        // The object name of the line edit in Qt's own dialog. The pointer is checked before use,
        // since a search without a match gives null.
        auto* name = shown.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        QCOMPARE(name->text(), QString());
    }

    void projectOnTheCommandLineOpensInsteadOfTheGreetings()
    {
        IdeSession s;
        const QString folder = copyExample(s.home());
        QVERIFY(s.start(folder + "/Example.zph"));
        QCOMPARE(s.mainWindow()->caption(), QString("Zephra IDE - Example"));
        QCOMPARE(s.tabCount(), 3);
        // Pictures are taken on request alone, so an ordinary run skips the half second of
        // waiting.
        if (screenshotsWanted()) {
            s.mainWindow()->resize(1280, 800);
            QTest::qWait(500); // the file browser lists its folder in the background
            s.screenshot("frame-example");
        }
    }

    void projectOnTheCommandLineKeepsItsAssemblers()
    {
        IdeSession s;
        const QString folder = copyExample(s.home());
        // Installs the profiles, and so the panel shows the plain name. The next test leaves this
        // step out and gets "(not installed)" after it.
        copyAssemblers(s.home());
        const QByteArray original = fileBytes(folder + "/Example.zph");
        QVERIFY(s.start(folder + "/Example.zph"));
        QCOMPARE(s.leftPanelText(LeftPanelId::Assembler), QString("ZASM09"));
        s.run(Cmd::SaveAll);
        // Split into lines so that a failure names the first line that differs.
        QCOMPARE(fileBytes(folder + "/Example.zph").split('\n'), original.split('\n'));
    }

    // A program folder without the project's profiles (an empty --home, a
    // copied program folder): the panel says so, and Save All keeps every
    // component's assembler as the project file names it.
    void projectInAFolderWithoutItsAssemblersKeepsThem()
    {
        IdeSession s;
        const QString folder = copyExample(s.home());
        const QByteArray original = fileBytes(folder + "/Example.zph");
        QVERIFY(s.start(folder + "/Example.zph"));
        QComboBox* assemblers = s.leftPanel()->comboBox(LeftPanelId::Assembler);
        // The suffix is for display. It must not reach the project file, which the comparison
        // after Save All shows.
        QCOMPARE(assemblers->currentText(), QString("ZASM09 (not installed)"));
        // Every document is visited, as the user would, before the save.
        for (int tab = 0; tab < s.tabCount(); ++tab)
            s.activate(s.windowAtTab(tab));
        QCOMPARE(assemblers->currentText(), QString("ZASM09 (not installed)"));
        s.run(Cmd::SaveAll);
        QCOMPARE(fileBytes(folder + "/Example.zph").split('\n'), original.split('\n'));
        // A pick in the list is the document's from then on.
        assemblers->setCurrentIndex(0);
        // The loop above ended on the last tab, bars.asm, so the pick of the empty entry at index
        // 0 is for that document.
        s.run(Cmd::SaveAll);
        // The last field of the bars.asm line is the assembler, now empty.
        QVERIFY(fileBytes(folder + "/Example.zph")
                    .contains("\"bars.asm\",\"bars.bin\",\"multi-origin\",\"E\",\"binary\",\"0\","
                              "\"\",\"6809\",\"\"\r\n"));
        // Another component still names ZASM09: the pick changed one document, not the project.
        QVERIFY(fileBytes(folder + "/Example.zph").contains("\"6809\",\"ZASM09\"\r\n"));
    }

    // A component line naming a file outside the project is refused, and
    // Save All keeps it in the project file with its settings.
    void saveAllKeepsARefusedComponent_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("leading up") << QByteArray("../../x/keep.txt");
        QTest::newRow("a link to an outside file") << QByteArray("away.txt");
    }
    void saveAllKeepsARefusedComponent()
    {
        QFETCH(QByteArray, name);
        IdeSession s;
        const QString folder = copyExample(s.home());
        QVERIFY(QDir().mkpath(s.path("x")));
        putFile(s.path("x/keep.txt"), "keep");
        // Made for both rows, though just the second one names it.
        QVERIFY(QFile::link(s.path("x/keep.txt"), folder + "/away.txt"));
        const QByteArray refused = "\"text\",\"" + name +
            "\",\"keep.txt\",\"copy\",\"E\",\"ASCII\",\"0\",\"\",\"6809\",\"\"\r\n";
        QByteArray file = fileBytes(folder + "/Example.zph");
        // The header is 14 characters and its line end 2, so adding 16 puts the refused line
        // directly below it, ahead of the example's own components.
        file.insert(file.indexOf("[projectfiles]\r\n") + 16, refused);
        putFile(folder + "/Example.zph", file);
        QVERIFY(s.start(folder + "/Example.zph"));
        // The refused line opens no tab; the three are the example's.
        QCOMPARE(s.tabCount(), 3);
        s.run(Cmd::SaveAll);
        const QByteArray written = fileBytes(folder + "/Example.zph");
        QVERIFY2(written.contains("\r\n" + refused), written.constData());
        // Counts the lines that begin with a quote, which are the component lines, as header lines
        // begin with a key. The example's 3 and the refused 1 make 4; a line written twice would
        // make 5.
        QCOMPARE(written.count("\r\n\""), 4);
        // The outside file is neither written nor replaced.
        QCOMPARE(fileBytes(s.path("x/keep.txt")), QByteArray("keep"));
    }

    void closeAsksForEveryModifiedDocumentUntilAnswered()
    {
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        f.project.openProject(folder + "/Example.zph");
        DocumentTabs& tabs = f.documents.tabs();
        // Marks the document without an edit, which is enough to bring up the question.
        f.documents.window(tabs.record(0)->child_window)->setModified(true);
        // Cancel first: the same document is asked again, then discarded.
        f.host.answers << Host::Answer::Cancel << Host::Answer::No;
        f.project.closeProject();
        // One message for Cancel and one for No. Cancel does not end the closing here, it repeats
        // the question.
        QCOMPARE(f.host.messages.size(), 2);
        QCOMPARE(f.host.messages[0].text, f.host.messages[1].text);
        QCOMPARE(tabs.count(), 0);
    }

    void legacyProjectIsSavedBesideItAsZph()
    {
        IdeSession s;
        const QString folder = copyExample(s.home());
        // Renamed rather than copied, so no .zph exists until Save All makes one.
        QFile::rename(folder + "/Example.zph", folder + "/Example.cvl");
        const QByteArray legacy = fileBytes(folder + "/Example.cvl");
        // Started without a project, so that the profile list can be filled before the project is
        // opened.
        QVERIFY(s.start());
        // The profile the project names counts as installed.
        s.ide().leftPanelModel().setItems(LeftPanelId::Assembler, {"", "ZASM09"});
        s.openProject(folder + "/Example.cvl");
        QCOMPARE(s.tabCount(), 3);
        s.run(Cmd::SaveAll);
        QCOMPARE(fileBytes(folder + "/Example.zph"), legacy);
        // The old file is read and left as it is; the save goes to the .zph beside it.
        QCOMPARE(fileBytes(folder + "/Example.cvl"), legacy);
    }

    // The project is written back to the file it was read from (a legacy
    // file beside it as .zph), whatever periods its name holds.
    void aNameWithPeriodsIsSavedUnderItself_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("saved");
        // The file name without its last suffix: "my.game.cvl" gives "my.game", not "my".
        QTest::addColumn<QString>("name");
        QTest::newRow("zph") << "v1.2.zph"
                             << "v1.2.zph"
                             << "v1.2";
        QTest::newRow("cvl") << "my.game.cvl"
                             << "my.game.zph"
                             << "my.game";
    }
    void aNameWithPeriodsIsSavedUnderItself()
    {
        QFETCH(QString, opened);
        QFETCH(QString, saved);
        QFETCH(QString, name);
        IdeSession s;
        const QString folder = copyExample(s.home());
        QFile::rename(folder + "/Example.zph", folder + "/" + opened);
        QVERIFY(s.start());
        s.openProject(folder + "/" + opened);
        // The name the program gave the open project.
        QCOMPARE(s.ide().state().project.name, name);
        // In the first row this deletes the very file that was opened, so its presence afterwards
        // must come from the save. In the second there is nothing to delete yet.
        QFile::remove(folder + "/" + saved);
        s.run(Cmd::SaveAll);
        QVERIFY(QFile::exists(folder + "/" + saved));
        // Exactly one project file may be there. A name cut at its first period would have added
        // "v1.zph" or "my.zph".
        QCOMPARE(QDir(folder).entryList({"*.zph"}), QStringList{saved});
    }

    void fileNameWithoutADotLeavesNoProjectOpen()
    {
        Lifecycle f;
        const QString folder = copyExample(f.home.path());
        QFile::rename(folder + "/Example.zph", folder + "/Example");
        f.project.openProject(folder + "/Example");
        // The documents are opened all the same; what is missing is an open project, and the menus
        // are told so.
        QCOMPARE(f.documents.tabs().count(), 3);
        QVERIFY(!f.state.project.isOpen());
        QCOMPARE(f.view.updates.last(), false);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included below.
QTEST_MAIN(ProjectLifecycleTest)
#include "test_projectlifecycle.moc"
