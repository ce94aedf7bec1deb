#include "documents/documentmanager.h"
#include "documents/documenttabs.h"
#include "documents/documentwindow.h"
#include "files/filedialogs.h"
#include "project/leftpanelmodel.h"
#include "project/projectlifecycle.h"
#include "recordinghost.h"
#include "shell/framemenus.h"
#include "shell/framewindow.h"
#include "shell/ide.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class ProjectLifecycleTest : public QObject {
    Q_OBJECT
private slots:
    void createNewProject()
    {
        QTemporaryDir home;
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        QDir().mkpath(home.path() + "/Projects/Taken");
        using R = ProjectLifecycle::CreateResult;
        QCOMPARE(ide.project().createProject("", "me", "x"), R::EmptyTitle);
        QCOMPARE(ide.project().createProject("../outside", "me", "x"), R::BadTitle);
        QVERIFY(!QDir(home.path() + "/outside").exists());
        QCOMPARE(ide.project().createProject("Taken", "me", "x"), R::Exists);
        QCOMPARE(host.messages.last().text,
            QString("That project already exists!\rPlease choose another title."));
        QCOMPARE(host.messages.last().caption, QString("Oh oh..."));
        QVERIFY(!ide.state().project.isOpen());

        QCOMPARE(ide.project().createProject("Game", "Ann", "A game"), R::Created);
        const QString folder = home.path() + "/Projects/Game";
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"Game.zph"});
        const QByteArray file = fileBytes(folder + "/Game.zph");
        QVERIFY(
            file.startsWith("project_author\t\t\"Ann\"\r\nproject_description\t\t\"A game\"\r\n"));
        QVERIFY(!file.contains("[projectfiles]"));
        QCOMPARE(ide.frame()->caption(), QString("Zephra IDE - Game"));
        QVERIFY(ide.commands().action(Cmd::NewSourceComponent)->isEnabled());
        QVERIFY(ide.frame()->toolbarAction(Cmd::NewSourceComponent)->isEnabled());
    }

    void openTheExampleAndClose()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        const QByteArray original = fileBytes(folder + "/Example.zph");
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        // The profiles the project names are installed.
        ide.leftPanelModel().setItems(LeftPanelId::Assembler, {"", "ZASM09"});
        ide.project().OpenProject(folder + "/Example.zph");
        QCOMPARE(ide.frame()->caption(), QString("Zephra IDE - Example"));
        DocumentTabs& tabs = ide.documents().tabs();
        QCOMPARE(tabs.count(), 3);
        QCOMPARE(tabs.text(0), QString("* hello.asm"));
        QCOMPARE(tabs.text(1), QString("* notes.txt"));
        QCOMPARE(tabs.text(2), QString("* bars.asm"));
        QCOMPARE(tabs.record(2)->disk_index, 0);
        QCOMPARE(ide.leftPanelModel().items(LeftPanelId::DiskNames), (QStringList{"disk1"}));
        DocumentWindow* hello = ide.documents().window(tabs.record(0)->child_window);
        QCOMPARE(hello->kind(), DocumentKind::Asm);
        QCOMPARE(hello->bytes(), fileBytes(folder + "/hello.asm"));
        QVERIFY(ide.commands().action(Cmd::OpenSourceComponent)->isEnabled());
        QVERIFY(host.messages.isEmpty());

        ide.project().CloseProject();
        QCOMPARE(tabs.count(), 0);
        QCOMPARE(ide.frame()->caption(), QString("Zephra IDE"));
        QVERIFY(!ide.commands().action(Cmd::OpenSourceComponent)->isEnabled());
        QCOMPARE(ide.state().project.folder, ide.state().settings.projects_path);
        // Nothing was changed, so the project file is written back as it was.
        QCOMPARE(fileBytes(folder + "/Example.zph").split('\n'), original.split('\n'));
    }

    void openingWhatIsNoProjectLeavesNoneOpen_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray("<none>") << "Cannot open the project file\r@";
        QTest::newRow("random bytes")
            << QByteArray("\x8f\x01zq \xff\xfe\r\n\x02\x9a x y\n") << "@\ris not a project file.";
    }
    void openingWhatIsNoProjectLeavesNoneOpen()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QTemporaryDir home;
        const QString path = QDir::toNativeSeparators(home.filePath("Missing.zph"));
        if (file != "<none>")
            putFile(path, file);
        RecordingHost host;
        Ide ide({home.path(), path}, &host);
        QVERIFY(ide.start());
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages.at(0).text, text.replace("@", path));
        QVERIFY(!ide.state().project.isOpen());
        QCOMPARE(ide.frame()->caption(), QString("Zephra IDE"));
        QCOMPARE(ide.state().project.folder, ide.state().settings.projects_path);
        QVERIFY(!ide.commands().action(Cmd::NewSourceComponent)->isEnabled());
        ide.closeSequence();
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(fileBytes(path), file == "<none>" ? QByteArray("<unreadable>") : file);
    }

    void aFileThatDidNotReadWholeIsKeptWhenTheUserSaysNo()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        QByteArray file = fileBytes(folder + "/Example.zph");
        file.replace("imager_index\t\t\"0\"", "imager_index\t\t\"zero\"");
        putFile(folder + "/Example.zph", file);
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        ide.project().OpenProject(folder + "/Example.zph");
        QVERIFY(ide.state().project.isOpen());
        host.answers = {Host::Answer::No};
        ide.project().CloseProject();
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages.at(0).buttons, Host::Buttons::YesNo);
        QVERIFY(
            host.messages.at(0).text.contains(QDir::toNativeSeparators(folder + "/Example.zph")));
        QCOMPARE(fileBytes(folder + "/Example.zph"), file);
        QVERIFY(!ide.state().project.isOpen());
    }

    // A new component first named in the save questions of Close Project
    // (or Exit, or opening another project) is in the project file.
    void aComponentNamedInTheCloseQuestionsIsListed()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        RecordingHost host;
        AnsweredFileDialogs dialogs;
        Ide ide({home.path(), folder + "/Example.zph"}, &host, &dialogs);
        QVERIFY(ide.start());
        const int before = ide.documents().tabs().count();
        dialogs.answers << QString(); // the Save As of the new component: Cancel
        ide.dispatcher().dispatch(Cmd::NewSourceComponent);
        QCOMPARE(ide.documents().tabs().count(), before + 1);
        dialogs.answers << QDir::toNativeSeparators(folder + "/new.asm");
        host.answers = {Host::Answer::Yes};
        ide.project().CloseProject();
        QVERIFY(QFile::exists(folder + "/new.asm"));
        QVERIFY2(fileBytes(folder + "/Example.zph").contains("\"asm\",\"new.asm\""),
            fileBytes(folder + "/Example.zph").constData());
        QVERIFY(!fileBytes(folder + "/Example.zph").contains("(untitled)"));

        ide.project().OpenProject(folder + "/Example.zph");
        QCOMPARE(ide.documents().tabs().count(), before + 1);
        QCOMPARE(ide.documents().tabs().text(before), QString("* new.asm"));
    }

    void theNextProjectTakesNoHeaderValueOfTheOneBefore()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        putFile(folder + "/Old.cvl", "image_name\t\t\"disk1\"\n\n[projectfiles]\n");
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        QVERIFY(!ide.project().profile().description.isEmpty());
        ide.project().CloseProject();
        ide.project().OpenProject(folder + "/Old.cvl");
        QCOMPARE(ide.project().profile().author, QString());
        QCOMPARE(ide.project().profile().description, QString());
    }

    void openFromTheDialogAndCancel()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        RecordingHost host;
        AnsweredFileDialogs dialogs;
        Ide ide({home.path(), {}}, &host, &dialogs);
        QVERIFY(ide.start());
        dialogs.answers << QString();
        ide.dispatcher().dispatch(Cmd::OpenProject);
        QVERIFY(!ide.state().project.isOpen());
        dialogs.answers << folder + "/Example.zph";
        ide.dispatcher().dispatch(Cmd::OpenProject);
        QCOMPARE(ide.state().project.name, QString("Example"));
        const AnsweredFileDialogs::Request& asked = dialogs.requests.last();
        QCOMPARE(asked.title, QString("Open Project"));
        QCOMPARE(asked.defaultSuffix, QString("zph"));
        // The platform's dialog shows the projects folder, with no name typed.
        QDir().mkpath(ide.state().settings.projects_path);
        QFileDialog shown;
        shown.setOption(QFileDialog::DontUseNativeDialog);
        QtFileDialogs::configureOpenDialog(
            shown, asked.title, asked.path, asked.filters, asked.defaultSuffix);
        QCOMPARE(shown.directory().absolutePath(),
            QDir(ide.state().settings.projects_path).absolutePath());
        QCOMPARE(shown.defaultSuffix(), QString("zph"));
        auto* name = shown.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        QCOMPARE(name->text(), QString());
    }

    void projectOnTheCommandLineOpensInsteadOfTheGreetings()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        QCOMPARE(ide.frame()->caption(), QString("Zephra IDE - Example"));
        QCOMPARE(ide.documents().tabs().count(), 3);
        if (const QString shots = qEnvironmentVariable("ZEPHRA_SHOTS"); !shots.isEmpty()) {
            ide.frame()->resize(1280, 800);
            QTest::qWait(500); // the file browser lists its folder in the background
            ide.frame()->grab().save(shots + "/frame-example.png");
        }
    }

    void projectOnTheCommandLineKeepsItsAssemblers()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        copyAssemblers(home.path());
        const QByteArray original = fileBytes(folder + "/Example.zph");
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        QCOMPARE(ide.leftPanelModel().currentText(LeftPanelId::Assembler), QString("ZASM09"));
        ide.dispatcher().dispatch(Cmd::SaveAll);
        QCOMPARE(fileBytes(folder + "/Example.zph").split('\n'), original.split('\n'));
    }

    void closeAsksForEveryModifiedDocumentUntilAnswered()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        DocumentTabs& tabs = ide.documents().tabs();
        ide.documents().window(tabs.record(0)->child_window)->setModified(true);
        // Cancel first: the same document is asked again, then discarded.
        host.answers << Host::Answer::Cancel << Host::Answer::No;
        ide.project().CloseProject();
        QCOMPARE(host.messages.size(), 2);
        QCOMPARE(host.messages[0].text, host.messages[1].text);
        QCOMPARE(tabs.count(), 0);
    }

    void legacyProjectIsSavedBesideItAsZph()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        QFile::rename(folder + "/Example.zph", folder + "/Example.cvl");
        const QByteArray legacy = fileBytes(folder + "/Example.cvl");
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        ide.leftPanelModel().setItems(LeftPanelId::Assembler, {"", "ZASM09"});
        ide.project().OpenProject(folder + "/Example.cvl");
        QCOMPARE(ide.documents().tabs().count(), 3);
        ide.dispatcher().dispatch(Cmd::SaveAll);
        QCOMPARE(fileBytes(folder + "/Example.zph"), legacy);
        QCOMPARE(fileBytes(folder + "/Example.cvl"), legacy);
    }

    void fileNameWithoutADotLeavesNoProjectOpen()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        QFile::rename(folder + "/Example.zph", folder + "/Example");
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example"}, &host);
        QVERIFY(ide.start());
        QCOMPARE(ide.documents().tabs().count(), 3);
        QVERIFY(!ide.state().project.isOpen());
        QVERIFY(!ide.commands().action(Cmd::NewSourceComponent)->isEnabled());
    }
};

QTEST_MAIN(ProjectLifecycleTest)
#include "test_projectlifecycle.moc"
