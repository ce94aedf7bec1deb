#include "fakebuildproject.h"
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "standinemulator.h"
#include "testfiles.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <app/emulator/emulatoroptionsdialog.h>
#include <app/emulator/systempictures.h>
#include <app/files/filedialogs.h>
#include <app/project/leftpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/emulator/emulator.h>
#include <core/emulator/systemcatalogue.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/settingstable.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <memory>

namespace Id = LeftPanelId;
namespace Opt = EmulatorOptionsId;

namespace {

// A program folder with the shipped system catalogue and the stand-in
// emulator in a folder of its own, and a running program on it.
// The emulator's settings are set in the program's state, as the settings
// dialogs leave them, and whether it runs, and how it ended, is asked of the
// program's own emulator (ide().emulator()): that is what these tests are about.
struct Fixture : IdeSession {
    explicit Fixture(bool withCatalogue = true)
    {
        if (withCatalogue)
            QFile::copy(QStringLiteral(ZEPHRA_PROGRAM_DIR "/messbios.txt"), path("messbios.txt"));
        putStandInEmulator(home());
        QDir().mkpath(path("ini"));
        start();
        Settings& s = state().settings;
        s.mess_backend_pathname = program();
        s.mess_ini_path = path("ini");
        state().project.folder = path("Demo");
        ide().emulator().setGracePeriodMs(3000);
    }
    ProgramState& state() { return ide().state(); }
    QString program() const { return path("emulator/fake_emulator"); }
    QString inEmulatorFolder(const char* name) const
    {
        return path(QStringLiteral("emulator/") + name);
    }
    QStringList recordedArguments() const { return standInArguments(home()); }
    void click(int leftPanelButton) { leftPanel()->button(leftPanelButton)->click(); }
};

} // namespace

// The emulator as the user reaches it: the commands and the left panel's
// buttons start and stop it, the left panel shows the chosen machine, the
// options dialog edits its settings, and closing the program stops it.
class EmulatorTest : public QObject {
    Q_OBJECT
    StandInDisplay m_display;

private slots:
    void initTestCase() { m_display.start(); }

    void startMountedAndStopFromTheLeftPanel()
    {
        ZEPHRA_NEED_X(m_display);
        Fixture f;
        putFile(f.path("ini/coco3h.ini"), "floppydisk old.dsk\r\nthrottle 0\r\n");
        // The project's disks, as its file names them.
        f.ide().leftPanelModel().setItems(Id::DiskNames, {"disk1", "disk2"});
        f.state().build_results = {true, "game.bin"};

        f.click(Id::StartEmulatorMounted);
        QVERIFY(f.ide().emulator().isRunning());
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));
        const QString disks = f.path("Demo") + QDir::separator() + "Disks" + QDir::separator();
        QCOMPARE(f.recordedArguments().mid(0, 5),
            QStringList({"coco3h", "-flop1", disks + "disk1.dsk", "-flop2", disks + "disk2.dsk"}));
        QCOMPARE(fileBytes(f.path("ini/coco3h.ini")),
            QByteArray("# floppydisk old.dsk\r\nthrottle 0\r\n"));
        QVERIFY(f.host.printed.contains("Configuring 'coco3h'\r\rLaunching emulator ...\r"));

        f.click(Id::stopEmulator);
        QVERIFY(!f.ide().emulator().isRunning());
        QVERIFY(f.ide().emulator().endedCleanly());
        QVERIFY(QFile::exists(f.inEmulatorFolder("closed")));
    }

    // MAME will not start on a "-flopN" the machine lacks: disks past its
    // drives are left off the command line, and the readout names them.
    void disksPastTheMachinesDrivesAreNotMounted()
    {
        ZEPHRA_NEED_X(m_display);
        Fixture f;
        putFile(f.inEmulatorFolder("listmedia"),
            "SYSTEM           MEDIA NAME       (brief)    IMAGE FILE EXTENSIONS SUPPORTED\n"
            "---------------- --------------------------- -------------------------------\n"
            "coco3h           cartridge        (cart)     .ccc  .rom  \n"
            "coco3h           floppydisk1      (flop1)    .dsk  .dmk  \n"
            "coco3h           floppydisk2      (flop2)    .dsk  .dmk  \n");
        // The project's disks, as its file names them.
        f.ide().leftPanelModel().setItems(Id::DiskNames, {"disk1", "disk2", "disk3"});
        f.state().build_results = {true, "game.bin"};

        f.click(Id::StartEmulatorMounted);
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));
        const QStringList arguments = f.recordedArguments();
        QVERIFY2(arguments.contains("-flop2") && !arguments.contains("-flop3"),
            qPrintable(arguments.join(' ')));
        QVERIFY(!arguments.join(' ').contains("disk3"));
        // The machine is asked for with the custom options, which may add drives.
        QCOMPARE(fileBytes(f.inEmulatorFolder("listmedia-arguments.txt")),
            QByteArray("coco3h\n-window\n-skip_gameinfo\n-listmedia\n"));
        QVERIFY2(f.host.printed.contains("\r'disk3' is not mounted: the coco3h has 2 floppy "
                                         "drives.\r"),
            f.host.printed.constData());
        f.click(Id::stopEmulator);
        // The machine's drives are known now: the next start does not ask again.
        QFile::remove(f.inEmulatorFolder("shown"));
        f.click(Id::StartEmulatorMounted);
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));
        QCOMPARE(fileBytes(f.inEmulatorFolder("listmedia-arguments.txt")),
            QByteArray("coco3h\n-window\n-skip_gameinfo\n-listmedia\n"));
        QVERIFY(!f.recordedArguments().contains("-flop3"));
        f.click(Id::stopEmulator);
    }

    // An emulator that ignores its close request: while it is waited for the
    // windows keep working and the user's input is kept out; it is ended
    // after the grace period, or at once on Escape, and the readout says so.
    void anEmulatorThatIgnoresTheCloseRequest_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("waited for, then ended") << false;
        QTest::newRow("Escape ends it without waiting longer") << true;
    }
    void anEmulatorThatIgnoresTheCloseRequest()
    {
        QFETCH(bool, escape);
        ZEPHRA_NEED_X(m_display);
        Fixture f;
        putFile(f.inEmulatorFolder("ignore-close"), "");
        f.ide().emulator().setGracePeriodMs(escape ? 60000 : 1500);
        f.action(Cmd::StartEmulator)->trigger();
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));

        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] {
            if (++ticks != 3)
                return;
            // Start M.E.S.S. by its shortcut goes nowhere meanwhile.
            QTest::keyClick(f.mainWindow(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
            if (escape)
                QTest::keyClick(f.mainWindow(), Qt::Key_Escape);
        });
        tick.start(50);
        f.host.printed.clear();
        QElapsedTimer timer;
        timer.start();
        f.click(Id::stopEmulator);
        tick.stop();
        QVERIFY(timer.elapsed() < 20000);
        QVERIFY2(ticks >= 3, "no events were let through while the emulator was waited for");
        QVERIFY(!f.host.printed.contains("Launching emulator"));
        QVERIFY(!f.ide().emulator().isRunning());
        QVERIFY(f.ide().emulator().wasKilled());
        QVERIFY(QFile::exists(f.inEmulatorFolder("close-refused")));
        QVERIFY(f.host.printed.contains("The emulator did not close when asked, so it was ended."));
        QVERIFY(!f.host.printed.contains("The emulator crashed")); // it was ended on purpose
    }

    // An emulator that gives up at once (MAME without the machine's ROMs)
    // shows no window: the readout says how it ended and what it printed.
    void anEmulatorThatGivesUpSaysWhy()
    {
        Fixture f;
        putFile(f.inEmulatorFolder("fail"),
            "coco3.rom NOT FOUND (tried in coco3h coco)\n"
            "Fatal error: Required files are missing, the machine cannot be run.\n");
        f.action(Cmd::StartEmulator)->trigger();
        QTRY_VERIFY(!f.ide().emulator().isRunning());
        QTRY_VERIFY2(f.host.printed.contains("\rThe emulator ended with exit code 2.\rIt said:\r"
                                             "coco3.rom NOT FOUND (tried in coco3h coco)\n"
                                             "Fatal error: Required files are missing"),
            f.host.printed.constData());
    }

    // The configuration folder cannot be used: the readout says so and the
    // emulator starts all the same; closing the program closes it.
    void startFromTheMenuAndCloseWithTheProgram()
    {
        ZEPHRA_NEED_X(m_display);
        Fixture f;
        putFile(f.path("not-a-folder"), "x");
        f.state().settings.mess_ini_path = f.path("not-a-folder");
        f.state().build_results = {true, "game.bin"};
        f.action(Cmd::StartEmulator)->trigger();
        QVERIFY(f.host.printed.contains("There was a problem accessing the M.E.S.S. 'ini' folder"));
        QVERIFY(f.ide().emulator().isRunning());
        QTRY_VERIFY(QFile::exists(f.inEmulatorFolder("shown")));
        QVERIFY(!f.recordedArguments().contains("-flop1")); // not mounted

        f.mainWindow()->close();
        QVERIFY(!f.ide().emulator().isRunning());
        QVERIFY(f.ide().emulator().endedCleanly());
        QVERIFY(QFile::exists(f.inEmulatorFolder("closed")));
    }

    // Build All closes a running emulator before it builds and, with
    // "launch" checked, starts it after a completed build with the disks
    // mounted; after an aborted build it starts none.
    void buildStopsTheEmulatorAndLaunchesItAfter()
    {
        ZEPHRA_NEED_X(m_display);
        IdeSession s;
        const QString fixtures = QStringLiteral(ZEPHRA_FIXTURES "/build");
        const QString project = s.path("Demo");
        const QString emulator = s.path("emulator/fake_emulator");
        QDir().mkpath(project);
        QDir().mkpath(s.path("emulator"));
        QFile::copy(QStringLiteral(ZEPHRA_FAKE_EMULATOR), emulator);
        QFile::setPermissions(emulator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        copyCatalogue(s.home());
        putFakeAssembler(s.home());
        putFile(s.path("zephra.ini"),
            "mess_imgtool_pathname\t\"" + fixtures.toLocal8Bit() +
                "/fakeimager\"\r\n"
                "mess_backend_pathname\t\"" +
                emulator.toLocal8Bit() +
                "\"\r\n"
                "mess_ini_path\t\"" +
                s.path("ini").toLocal8Bit() +
                "\"\r\n"
                "mess_auto_launch\t\"yes\"\r\nmess_auto_mount\t\"yes\"\r\n"
                "load_greetings\t\"0\"\r\n");
        putFakeBuildProject(project, "\tnop\n", "image_name\t\"disk1\"\r\n");
        QVERIFY(s.start(project + "/Demo.zph"));
        // Whether the emulator runs, and which process it is, the emulator tells.
        Emulator& running = s.ide().emulator();
        running.setGracePeriodMs(3000);
        const QString arguments = s.path("emulator/arguments.txt");
        const QString shown = s.path("emulator/shown");
        const QString closed = s.path("emulator/closed");

        s.action(Cmd::StartEmulator)->trigger();
        QTRY_VERIFY(QFile::exists(shown));
        const qint64 before = running.processId();
        QFile::remove(arguments);
        QFile::remove(shown);

        s.action(Cmd::BuildAll)->trigger();
        QVERIFY(QFile::exists(closed)); // the one running before the build
        QVERIFY(running.isRunning());
        QVERIFY(running.processId() != before);
        QTRY_VERIFY(QFile::exists(shown));
        QVERIFY(fileBytes(arguments).contains("-flop1\n" +
            QDir::toNativeSeparators(project + "/Disks/disk1.dsk").toLocal8Bit() + "\n"));

        putFile(project + "/imager.fail", "disk1"); // the disk cannot be made: aborted
        QFile::remove(arguments);
        s.action(Cmd::BuildAll)->trigger();
        QVERIFY(!running.isRunning());
        QTest::qWait(300);
        QVERIFY(!QFile::exists(arguments));
    }

    void panelButtonsSendTheEmulatorCommands_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("command");
        QTest::newRow("B") << int(Id::StartEmulator) << int(Cmd::StartEmulator);
        QTest::newRow("M") << int(Id::StartEmulatorMounted) << int(Cmd::StartEmulatorMounted);
        QTest::newRow("S") << int(Id::stopEmulator) << int(Cmd::StopEmulator);
    }
    void panelButtonsSendTheEmulatorCommands()
    {
        QFETCH(int, button);
        QFETCH(int, command);
        Fixture f;
        // An emulator that cannot start shows the same readout from the button and the menu.
        f.state().settings.mess_backend_pathname = f.path("nowhere/messgui");
        f.click(button);
        const QByteArray fromButton = f.host.printed;
        f.host.printed.clear();
        f.action(command)->trigger();
        QCOMPARE(f.host.printed, fromButton);
        QCOMPARE(fromButton.contains("Could not launch the 'messgui.exe' program."),
            command != Cmd::StopEmulator);
    }

    void theSystemListShowsNameAndPicture()
    {
        Fixture f;
        LeftPanel* panel = f.leftPanel();
        QComboBox* list = panel->comboBox(Id::System);
        QCOMPARE(list->count(), f.state().catalogue.count());
        QVERIFY(list->count() >= 9);
        // The default system is selected at start-up.
        // The system the panel's model holds picked, beside what the list shows.
        QCOMPARE(f.ide().leftPanelModel().selectedSystemName(), QString("coco3h"));
        QCOMPARE(panel->label(Id::SystemName)->text(), QString("coco3h"));
        const QPixmap coco3h = panel->label(Id::SystemPicture)->pixmap();
        QVERIFY(!coco3h.isNull());
        saveScreenshot(*panel, "leftpanel-coco3h");

        list->setCurrentIndex(list->findText("Dragon 32"));
        QCOMPARE(panel->label(Id::SystemName)->text(), QString("dragon32"));
        const QPixmap dragon = panel->label(Id::SystemPicture)->pixmap();
        QVERIFY(!dragon.isNull());
        QVERIFY(dragon.toImage() != coco3h.toImage());
        saveScreenshot(*panel, "leftpanel-dragon32");

        // The selection reaches the emulator when it is started.
        QCOMPARE(f.ide().emulator().command(false, {}).arguments.value(0), QString("coco3h"));
        f.action(Cmd::StartEmulator)->trigger();
        QVERIFY(f.host.printed.contains(" dragon32 "));
        f.ide().emulator().stopEmulator();
    }

    void aMissingCatalogueIsReportedAtStartUp()
    {
        Fixture f(false);
        int reported = 0;
        for (const RecordingHost::Message& m : f.host.messages)
            if (m.caption == "Error" && m.text == "Error in LearnMESSSystem()")
                ++reported;
        QCOMPARE(reported, 1);
        QCOMPARE(f.leftPanel()->comboBox(Id::System)->count(), 0);
        QCOMPARE(f.leftPanel()->label(Id::SystemName)->text(), QString("System Name"));
    }

    void picturesLoadOnce()
    {
        QTemporaryDir dir;
        putFile(dir.filePath("messbios.txt"), "coco,#1000,CoCo\r\nodd,#9999,No picture\r\n");
        RecordingHost host;
        SystemCatalogue catalogue;
        catalogue.learnMESSSystem(dir.path(), host);
        QStringList loads;
        SystemPictures pictures(catalogue, [&](const QString& name) {
            loads << name;
            return SystemPictures::loadResource(name);
        });
        QVERIFY(!pictures.picture(0).isNull());
        QVERIFY(!pictures.picture(0).isNull());
        QVERIFY(pictures.picture(1).isNull()); // no such picture
        QVERIFY(pictures.picture(5).isNull()); // no such entry
        QCOMPARE(loads, QStringList({"#1000", "#9999"}));
        for (int n = 1000; n <= 1019; ++n)
            QVERIFY2(!SystemPictures::loadResource("#" + QString::number(n)).isNull(),
                qPrintable(QString::number(n)));
    }

    void optionsDialogShowsAndStoresTheSettings()
    {
        ProgramState state;
        Settings& s = state.settings;
        s.mess_backend_pathname = "/opt/mess/messgui";
        s.mess_imgtool_pathname = "/usr/bin/imgtool";
        s.mess_cmd_options = "-window -skip_gameinfo";
        s.mess_ini_path = "/home/ann/.mame";
        AnsweredFileDialogs dialogs;
        EmulatorOptionsDialog dialog(state, dialogs);
        QCOMPARE(dialog.windowTitle(), QString("M.E.S.S. Options"));
        QCOMPARE(dialog.edit(Opt::EmulatorProgram)->text(), s.mess_backend_pathname);
        QCOMPARE(dialog.edit(Opt::ImageTool)->text(), s.mess_imgtool_pathname);
        QCOMPARE(dialog.edit(Opt::CustomOptions)->text(), s.mess_cmd_options);
        QCOMPARE(dialog.edit(Opt::IniFolder)->text(), s.mess_ini_path);
        QVERIFY(dialog.radio(Opt::Scanlines75)->isChecked());
        dialog.show();
        saveScreenshot(dialog, "dialog65");

        dialog.edit(Opt::CustomOptions)->setText("-skip_gameinfo");
        dialog.edit(Opt::IniFolder)->setText("");
        dialog.radio(Opt::Scanlines25)->click();
        dialog.button(Opt::Ok)->click();
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(s.mess_cmd_options, QString("-skip_gameinfo"));
        QCOMPARE(s.mess_ini_path, QString());
        QCOMPARE(QList<bool>({s.mess_no_scan, s.mess_scan75, s.mess_scan50, s.mess_scan25}),
            QList<bool>({false, false, false, true}));
    }

    // The settings file cannot keep a double quote: an option that worked in
    // this run would be cut at the quote at the next start. The fields refuse
    // it as it is typed and say why; what is stored reads back as it was.
    void optionsTakeNoDoubleQuote_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("custom command options") << int(Opt::CustomOptions);
        QTest::newRow("the emulator program") << int(Opt::EmulatorProgram);
        QTest::newRow("the ini folder") << int(Opt::IniFolder);
    }
    void optionsTakeNoDoubleQuote()
    {
        QFETCH(int, field);
        ProgramState state;
        state.settings.mess_cmd_options.clear();
        state.settings.mess_backend_pathname.clear();
        AnsweredFileDialogs dialogs;
        EmulatorOptionsDialog dialog(state, dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* edit = dialog.edit(field);
        edit->setFocus();
        QTest::keyClicks(edit, "-rompath \"/my roms\"");
        QCOMPARE(edit->text(), QString("-rompath /my roms"));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), EmulatorOptionsDialog::quoteRefusedText());
        dialog.button(Opt::Ok)->click();
        const QString stored = field == Opt::CustomOptions ? state.settings.mess_cmd_options
            : field == Opt::EmulatorProgram                ? state.settings.mess_backend_pathname
                                                           : state.settings.mess_ini_path;
        QCOMPARE(stored, QString("-rompath /my roms"));
    }

    // Cancel keeps the settings, except a program picked with a browse button.
    void cancelKeepsAllButAPickedProgram_data()
    {
        QTest::addColumn<int>("pickButton");
        QTest::addColumn<QString>("picked");
        QTest::newRow("emulator") << int(Opt::PickEmulator) << "/games/mame";
        QTest::newRow("image tool") << int(Opt::PickImageTool) << "/tools/imgtool";
        // An empty answer stands for a file dialog closed without a choice; both paths must then
        // stay as they were.
        QTest::newRow("picker cancelled") << int(Opt::PickEmulator) << "";
    }
    void cancelKeepsAllButAPickedProgram()
    {
        QFETCH(int, pickButton);
        QFETCH(QString, picked);
        ProgramState state;
        Settings& s = state.settings;
        s.mess_backend_pathname = "/opt/mess/messgui";
        s.mess_imgtool_pathname = "/usr/bin/imgtool";
        // A copy, unlike s, so it keeps the old values to compare with.
        const Settings before = s;
        AnsweredFileDialogs dialogs;
        dialogs.answers << picked;
        EmulatorOptionsDialog dialog(state, dialogs);
        // These two edits are bait: Cancel has to drop them even in the rows where a picked
        // program is kept.
        dialog.edit(Opt::CustomOptions)->setText("-debug");
        dialog.radio(Opt::NoScanlines)->click();
        dialog.button(pickButton)->click();
        QCOMPARE(dialogs.requests.size(), 1);
        // The file dialog must belong to this dialog and not to some other window.
        QCOMPARE(dialogs.requests[0].owner, &dialog);
        dialog.button(Opt::Cancel)->click();
        QCOMPARE(dialog.result(), 2);

        const bool emulator = pickButton == Opt::PickEmulator;
        // In the "emulator" row this expects /games/mame while the image tool stays
        // /usr/bin/imgtool; in the "image tool" row it is the other way round.
        QCOMPARE(s.mess_backend_pathname,
            emulator && !picked.isEmpty() ? picked : before.mess_backend_pathname);
        QCOMPARE(s.mess_imgtool_pathname,
            !emulator && !picked.isEmpty() ? picked : before.mess_imgtool_pathname);
        QCOMPARE(s.mess_cmd_options, before.mess_cmd_options);
        QCOMPARE(s.mess_no_scan, false);
        QCOMPARE(s.mess_scan75, true);
    }

    void optionsCommandOpensTheDialog()
    {
        Fixture f;
        QTimer::singleShot(0, [] {
            if (auto* dialog =
                    qobject_cast<EmulatorOptionsDialog*>(QApplication::activeModalWidget()))
                dialog->button(Opt::Cancel)->click();
        });
        f.action(Cmd::EmulatorOptions)->trigger();
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(EmulatorTest)
#include "test_emulator.moc"
