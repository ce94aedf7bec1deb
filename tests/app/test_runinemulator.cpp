#include "fakebuildproject.h"
#include "idesession.h"
#include "shippedfiles.h"
#include "standinemulator.h"
#include "testfiles.h"
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/emulator/emulatoroptionsdialog.h>
#include <app/files/filedialogs.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <app/sim/debuggerwindow.h>
#include <core/debug/emulatorengine.h>
#include <core/emulator/emulator.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <memory>

namespace Opt = EmulatorOptionsId;

namespace {

// A program folder with the stand-in assembler, imager and emulator, and the
// project Demo with its one component hello.asm on disk1. The settings ask
// for an emulator start after every build: Run in Emulator must start it once.
// Whether the emulator runs, and how it ended, the tests ask the program's
// own emulator (ide().emulator()): that is what they are about.
struct Fixture : IdeSession {

    explicit Fixture(
        const QByteArray& projectHeader = {}, const QByteArray& outputObject = "one-origin")
    {
        const QByteArray fixtures = fakeBuildFixtures();
        putStandInEmulator(home());
        copyCatalogue(home());
        putFakeAssembler(home());
        putFile(path("zephra.ini"),
            "mess_imgtool_pathname\t\"" + fixtures + "/fakeimager\"\r\nmess_backend_pathname\t\"" +
                emulator().toLocal8Bit() + "\"\r\nmess_ini_path\t\"" + path("ini").toLocal8Bit() +
                "\"\r\nmess_auto_launch\t\"yes\"\r\nmess_auto_mount\t\"yes\"\r\n"
                "load_greetings\t\"0\"\r\n");
        putFakeBuildProject(project(), "\tnop\n", "image_name\t\"disk1\"\r\n" + projectHeader);
        putFile(project() + "/Demo.zph",
            fileBytes(project() + "/Demo.zph").replace("\"one-origin\"", '"' + outputObject + '"'));
        start(project() + "/Demo.zph");
        ide().emulator().setGracePeriodMs(3000);
    }
    QString emulator() const { return path("emulator/fake_emulator"); }
    QString project() const { return path("Demo"); }
    QString inEmulatorFolder(const char* name) const
    {
        return path(QStringLiteral("emulator/") + name);
    }
    QStringList recordedArguments() const { return standInArguments(home()); }
    void run() { action(Cmd::RunInEmulator)->trigger(); }
};

} // namespace

// Run in Emulator as the user reaches it: one command builds the project and
// starts the emulator with the component's disk mounted and its load command typed.
class RunInEmulatorTest : public QObject {
    Q_OBJECT
    StandInDisplay m_display;

private slots:
    void initTestCase() { m_display.start(); }

    void buildsAndRunsTheComponent_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("delay");
        QTest::newRow("the kind's own command") << QByteArray() << "LOADM\"HELLO.BIN\":EXEC\\n"
                                                << "2";
        QTest::newRow("the project's command and delay")
            << QByteArray("mess_run_command\t\t\"CLS:LOADM\"{name}\":EXEC\"\r\n"
                          "mess_run_delay\t\t\"7\"\r\n")
            << "CLS:LOADM\"HELLO.BIN\":EXEC\\n"
            << "7";
    }
    void buildsAndRunsTheComponent()
    {
        ZEPHRA_NEED_X(m_display);
        QFETCH(QByteArray, header);
        QFETCH(QString, typed);
        QFETCH(QString, delay);
        Fixture f(header);
        QVERIFY(f.action(Cmd::RunInEmulator)->isEnabled());
        f.run();
        QVERIFY(f.ide().emulator().isRunning());
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));
        // The build ran (its disk is there) and did not start an emulator of its own first.
        QVERIFY(QFileInfo::exists(f.project() + "/Disks/disk1.dsk"));
        QCOMPARE(f.host.printed.count("Launching emulator ..."), 1);
        // This emulator keeps no configuration of the machine: nothing to warn about.
        QVERIFY(!f.host.printed.contains("problem accessing"));
        QCOMPARE(f.recordedArguments().mid(0, 7),
            QStringList(
                {"coco3h", "-flop1", QDir::toNativeSeparators(f.project() + "/Disks/disk1.dsk"),
                    "-autoboot_command", typed, "-autoboot_delay", delay}));
        QVERIFY(f.host.printed.contains(" -autoboot_command '" + typed.toLatin1() + "'"));
        QVERIFY(f.readoutText().contains("* BUILD COMPLETE *"));
        f.mainWindow()->close();
        QVERIFY(f.ide().emulator().endedCleanly());
    }

    // Debug in Emulator is the same start under MAME's debugger, with its
    // console kept on the emulator's standard input and output.
    void debugInEmulatorStartsUnderTheDebugger()
    {
        ZEPHRA_NEED_X(m_display);
        Fixture f;
        QVERIFY(f.action(Cmd::DebugInEmulator)->isEnabled());
        f.action(Cmd::DebugInEmulator)->trigger();
        QVERIFY(f.ide().emulator().isRunning());
        QVERIFY(f.ide().emulator().console());
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));
        const QStringList arguments = f.recordedArguments();
        QCOMPARE(arguments.mid(0, 7).join(' '),
            "coco3h -flop1 " + QDir::toNativeSeparators(f.project() + "/Disks/disk1.dsk") +
                " -autoboot_command LOADM\"HELLO.BIN\":EXEC\\n -autoboot_delay 2");
        QCOMPARE(arguments.mid(7, 4), QStringList({"-debug", "-debugger", "qt", "-console"}));
        QVERIFY(f.host.printed.contains("runs under MAME's debugger"));
        // The debugger window drives it, a tool window of the frame.
        auto* debugger = f.mainWindow()->findChild<DebuggerWindow*>();
        QVERIFY(debugger);
        QVERIFY(debugger->isVisible());
        QVERIFY(!debugger->simulator());
        QVERIFY(debugger->isRunning());
        QCOMPARE(debugger->windowTitle(), QString("Emulator - hello.asm"));
        f.mainWindow()->close();
        QVERIFY(!f.ide().emulator().console());
    }

    // The stand-in emulator takes the console's requests but never answers:
    // the readout names it, and it is ended.
    void anEmulatorThatDoesNotAnswerIsEnded()
    {
        ZEPHRA_NEED_X(m_display);
        Fixture f;
        f.action(Cmd::DebugInEmulator)->trigger();
        QVERIFY(f.ide().emulator().isRunning());
        auto* debugger = f.mainWindow()->findChild<DebuggerWindow*>();
        QVERIFY(debugger);
        auto* engine = qobject_cast<EmulatorEngine*>(&debugger->engine());
        QVERIFY(engine);
        engine->setAnswerTimeoutMs(500);
        QTRY_VERIFY(f.host.printed.contains(
            "fake_emulator has not answered the debugger for 0.5 seconds: it was ended."));
        QTRY_VERIFY(!f.ide().emulator().isRunning());
        QVERIFY(engine->hasEnded());
        QVERIFY(!debugger->runAction()->isEnabled());
        f.mainWindow()->close();
    }

    // A component the build could not make is not run.
    void aComponentThatWasNotBuiltIsNotRun()
    {
        Fixture f({}, ""); // no output object: the build passes it over
        f.run();
        QVERIFY(f.readoutText().contains("skipping 'hello.asm'"));
        QVERIFY(
            f.host.printed.contains("'hello.asm' was not built, so the emulator does not run it."));
        QVERIFY(!f.ide().emulator().isRunning());
        QVERIFY(!QFile::exists(f.inEmulatorFolder("arguments.txt")));
    }

    // Start Mounted before anything was built in this run would mount
    // nothing: it says so and offers to build, then starts with the disk.
    void aMountedStartBeforeAnyBuildOffersToBuild_data()
    {
        QTest::addColumn<bool>("build");
        QTest::addColumn<bool>("launchAfterBuild");
        QTest::newRow("built, then started") << true << false;
        QTest::newRow("built, and the build started it") << true << true;
        QTest::newRow("not built: started with nothing mounted") << false << false;
    }
    void aMountedStartBeforeAnyBuildOffersToBuild()
    {
        ZEPHRA_NEED_X(m_display);
        QFETCH(bool, build);
        QFETCH(bool, launchAfterBuild);
        Fixture f;
        // The setting as the settings dialog leaves it.
        f.ide().state().settings.mess_auto_launch = launchAfterBuild;
        f.host.answers << (build ? Host::Answer::Yes : Host::Answer::No);
        f.action(Cmd::StartEmulatorMounted)->trigger();
        QCOMPARE(f.host.messages.size(), 1);
        QVERIFY(f.host.messages[0].text.contains("Build the project now?"));
        QVERIFY(f.host.printed.contains(
            "Nothing to mount: no disk image or cartridge has been built in this run."));
        QVERIFY(f.ide().emulator().isRunning());
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));
        QCOMPARE(f.recordedArguments().contains("-flop1"), build);
        QCOMPARE(f.host.printed.count("Launching emulator ..."), 1);
        f.mainWindow()->close();
        QVERIFY(f.ide().emulator().endedCleanly());
    }

    // The load command and delay are the open project's, kept through its file.
    void theOptionsDialogEditsTheProjectsCommand()
    {
        Fixture f;
        ProgramState& state = f.ide().state(); // what the project file is written from
        AnsweredFileDialogs dialogs;
        EmulatorOptionsDialog dialog(state, dialogs);
        QVERIFY(dialog.edit(Opt::RunCommand)->isEnabled());
        dialog.edit(Opt::RunCommand)->setText("RUN\"{name}\"");
        dialog.edit(Opt::RunDelay)->setText("4");
        dialog.button(Opt::Ok)->click();
        QCOMPARE(state.project.run_command, QString("RUN\"{name}\""));
        QCOMPARE(state.project.run_delay, QString("4"));
        f.action(Cmd::SaveAll)->trigger();
        QVERIFY(fileBytes(f.project() + "/Demo.zph")
                    .contains("mess_run_command\t\t\"RUN\"{name}\"\"\r\n"));
    }
};

QTEST_MAIN(RunInEmulatorTest)
#include "test_runinemulator.moc"
