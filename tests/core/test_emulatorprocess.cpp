#include "recordinghost.h"
#include "testfiles.h"
#include "xvfbdisplay.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <core/emulator/emulator.h>
#include <core/platform/x11windowcloser.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>
#include <memory>

namespace {

// A program folder with the stand-in emulator copied into an emulator folder
// of its own, so that what it writes into its working directory stays here.
struct Fixture {
    QTemporaryDir dir;
    ProgramState state;
    LeftPanelModel panel;
    RecordingHost host;
    // It is built from the three members above, so it must stay below them: members are built in
    // this order and destroyed in reverse.
    Emulator emulator{state, panel, host};

    // The folder has to be made first, since QFile::copy does not create one. The permissions are
    // set explicitly so that the copy can be run whatever the source file allowed.
    Fixture()
    {
        QDir().mkpath(folder());
        QFile::copy(QStringLiteral(ZEPHRA_FAKE_EMULATOR), program());
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        state.settings.mess_backend_pathname = program();
        state.settings.mess_ini_path = dir.filePath("ini");
        state.project.folder = dir.filePath("Projects/Demo");
        emulator.setGracePeriodMs(3000);
    }
    QString folder() const { return dir.filePath("emulator"); }
    QString program() const { return folder() + "/fake_emulator"; }
    QString inFolder(const char* name) const { return folder() + "/" + name; }
    // The arguments the stand-in recorded, once it has started.
    QStringList recordedArguments() const
    {
        // The file can be seen before it is written in full, so callers compare the result with
        // QTRY_COMPARE, which reads it again.
        QString text = QString::fromLatin1(fileBytes(inFolder("arguments.txt")));
        // The last newline is cut off so that the split gives no empty extra argument: "a\nb\n"
        // becomes two entries, not three.
        text.chop(1);
        return text.split('\n');
    }
};

} // namespace

// Starting and closing the emulator: what it is started with, that the
// close request ends it without a kill, and that only its own process is
// ever closed.
class EmulatorProcessTest : public QObject {
    Q_OBJECT
    XvfbDisplay m_x;
    QString m_display;

private slots:
    // Without a display the tests are skipped on a developer's machine but fail under CI, where a
    // skip could go unnoticed.
    void initTestCase()
    {
        QString reason;
        if (!m_x.start(&reason)) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL(qPrintable(reason));
            QSKIP(qPrintable(reason));
        }
        QVERIFY2(X11WindowCloser::available(), "the X client library libxcb could not be loaded");
        m_display = m_x.display();
        // The emulator inherits this environment and so opens its window on the virtual display.
        qputenv("DISPLAY", m_display.toLatin1());
    }

    // One row below removes DISPLAY, so it is put back before every test.
    void init() { qputenv("DISPLAY", m_display.toLatin1()); }

    void startsWithTheComposedArgumentsInTheEmulatorFolder()
    {
        Fixture f;
        f.state.settings.mess_defaultsys = "coco2b";
        // The quotes only group a word: "soft" arrives without them, as an argument of its own.
        f.state.settings.mess_cmd_options = "-skip_gameinfo -video \"soft\"";
        f.emulator.launchEmulator(false);
        QVERIFY(f.emulator.isRunning());
        QTRY_VERIFY(QFile::exists(f.inFolder("shown")));
        QTRY_COMPARE(f.recordedArguments(),
            QStringList({"coco2b", "-skip_gameinfo", "-video", "soft", "-window", "-nomaximize",
                "-keepaspect", "-nothrottle", "-effect", "scan75"}));
        QVERIFY(f.host.printed.startsWith("\rLaunching emulator ...\rfake_emulator coco2b "));
        f.emulator.stopEmulator();
    }

    void stopClosesTheWindow_data()
    {
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("ignores");
        QTest::addColumn<bool>("killed");
        QTest::newRow("closes on its window's close request") << true << "" << false;
        QTest::newRow("lets the first request pass: asked again")
            << true << "ignore-first-close" << false;
        QTest::newRow("ignores the close request: killed after the grace period")
            << true << "ignore-close" << true;
        QTest::newRow("no window system: the ignored signal, then the kill") << false << "" << true;
    }
    void stopClosesTheWindow()
    {
        QFETCH(bool, display);
        QFETCH(QString, ignores);
        QFETCH(bool, killed);
        Fixture f;
        // This must come before the launch, because a process gets its environment when it starts.
        if (!display)
            qunsetenv("DISPLAY");
        if (!ignores.isEmpty())
            putFile(f.inFolder(qPrintable(ignores)), "");
        f.emulator.setGracePeriodMs(2500);
        int polls = 0;
        // Returning false means go on waiting; the next test returns true to end the wait.
        f.emulator.setWaitPoll([&] {
            ++polls;
            return false;
        });
        f.emulator.launchEmulator(false);
        QVERIFY(f.emulator.isRunning());
        QTRY_VERIFY(QFile::exists(f.inFolder("shown")));

        f.host.printed.clear();
        f.emulator.stopEmulator();
        QVERIFY(!f.emulator.isRunning());
        QCOMPARE(f.emulator.wasKilled(), killed);
        QCOMPARE(f.host.printed.contains("The emulator did not close when asked, so it was ended."),
            killed);
        // Waiting out the grace period lets the caller keep its windows going.
        if (killed)
            QVERIFY2(polls >= 10, qPrintable(QString::number(polls)));
        QCOMPARE(f.emulator.endedCleanly(), !killed);
        QCOMPARE(QFile::exists(f.inFolder("closed")), !killed);
        QCOMPARE(QFile::exists(f.inFolder("close-refused")), !ignores.isEmpty());
    }

    // The caller may cut the wait short (the user would rather not wait):
    // the emulator that ignores its close request is ended at once.
    void aWaitCutShortEndsTheEmulatorAtOnce()
    {
        Fixture f;
        putFile(f.inFolder("ignore-close"), "");
        // The grace period is far longer than the 20 seconds allowed below, so waiting it out
        // would fail the test.
        f.emulator.setGracePeriodMs(60000);
        int polls = 0;
        // The third poll ends the wait. The exact count checked later shows that the callback is
        // not asked again after it said stop.
        f.emulator.setWaitPoll([&] { return ++polls == 3; });
        f.emulator.launchEmulator(false);
        QTRY_VERIFY(QFile::exists(f.inFolder("shown")));
        QElapsedTimer timer;
        timer.start();
        f.emulator.stopEmulator();
        QVERIFY(timer.elapsed() < 20000);
        QVERIFY(!f.emulator.isRunning());
        QVERIFY(f.emulator.wasKilled());
        QCOMPARE(polls, 3);
        QVERIFY(f.host.printed.contains("did not close when asked"));
    }

    void aNewLaunchClosesTheEmulatorStartedBefore()
    {
        Fixture f;
        f.emulator.launchEmulator(false);
        QTRY_VERIFY(QFile::exists(f.inFolder("shown")));
        // The process number is kept because both launches leave an emulator running; only the
        // number tells them apart.
        const qint64 first = f.emulator.processId();
        f.emulator.launchEmulator(true);
        QVERIFY(f.emulator.isRunning());
        QVERIFY(f.emulator.processId() != first);
        // The second emulator is still running, so this file can only come from the first.
        QVERIFY(QFile::exists(f.inFolder("closed")));
        f.emulator.stopEmulator();
    }

    void anEmulatorStartedByHandIsLeftAlone()
    {
        Fixture f;
        QProcess byHand;
        // A working folder of its own keeps its "shown" and "closed" apart from those of the
        // emulator that the class starts.
        byHand.setWorkingDirectory(f.dir.path());
        byHand.start(f.program(), {"coco3"});
        QVERIFY(byHand.waitForStarted());
        QTRY_VERIFY(QFile::exists(f.dir.filePath("shown")));

        f.emulator.stopEmulator(); // nothing of ours runs
        f.emulator.launchEmulator(false);
        QTRY_VERIFY(QFile::exists(f.inFolder("shown")));
        f.emulator.stopEmulator();
        QVERIFY(QFile::exists(f.inFolder("closed")));

        // A false result means that the process was still running after half a second, which
        // leaves time for a stray close request to take effect.
        QVERIFY(!byHand.waitForFinished(500));
        QVERIFY(!QFile::exists(f.dir.filePath("closed")));
        // Nothing else ends this process, so the test has to.
        byHand.kill();
        byHand.waitForFinished();
    }

    // Started for a headless build, the emulator runs on after it: it keeps none of the
    // build's output, so "zephra --build ... | cat" ends with the build.
    void aDetachedEmulatorHoldsNoneOfTheStartersOutput()
    {
        Fixture f;
        putFile(f.inFolder("fail"), "");
        f.emulator.setDetached(true);
        f.emulator.launchEmulator(false);
        QTRY_VERIFY(QFile::exists(f.inFolder("outputs.txt")));
        // One line is expected for each output. The content is polled because the file exists
        // before both lines are in it.
        QTRY_COMPARE(fileBytes(f.inFolder("outputs.txt")), QByteArray("/dev/null\n/dev/null\n"));
    }

    void aProgramThatCannotStartIsReported()
    {
        Fixture f;
        // The folder "mess" is never made, so the start is bound to fail.
        f.state.settings.mess_backend_pathname = f.dir.filePath("mess/messgui");
        f.emulator.launchEmulator(false);
        QVERIFY(!f.emulator.isRunning());
        QVERIFY(f.host.printed.endsWith(
            "\rCould not launch the 'messgui.exe' program.\rIs the path to this file correct?\r"
            "Do you have the latest version from https://www.mamedev.org/?\r"));
        f.emulator.stopEmulator(); // nothing to stop, nothing happens
        QVERIFY(f.host.messages.isEmpty());
    }
};

// The windows belong to the emulator's process, so the test itself needs no GUI application.
QTEST_GUILESS_MAIN(EmulatorProcessTest)
#include "test_emulatorprocess.moc"
