/*
 * Checks the command line made for running a build's output in the emulator: the media named on
 * it, the text typed into the machine and the delay before typing. Most cases go through
 * Fixture::command(), which finds the drive of the component's disk, plans the run from it and
 * turns the plan into arguments. Settings and disk names live in the fixture's state and panel, so
 * a test fills these before it asks for a command. The debug start and the notes on untyped
 * commands are tested on the free functions directly.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/emulator/emulator.h>
#include <core/emulator/emulatorrun.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

namespace Id = LeftPanelId;

namespace {

// The objects an Emulator is built on, with settings that add as little as possible to the command
// line. A test makes its own, so nothing is carried over from one row to the next.
struct Fixture {
    ProgramState state;
    LeftPanelModel panel;
    RecordingHost host;
    // Declared last because it is built from the three members above, and members are initialised
    // in the order of declaration.
    Emulator emulator{state, panel, host, nullptr};

    Fixture()
    {
        // A fixed separator keeps the expected paths the same on whatever platform the tests run.
        emulator.setSeparator(u'/');
        Settings& s = state.settings;
        s.mess_backend_pathname = "/usr/games/mame";
        // A custom option left here would turn up among the arguments, and the tests compare whole
        // lists.
        s.mess_cmd_options.clear();
        s.mess_no_scan = s.mess_scan75 = s.mess_scan50 = s.mess_scan25 = false;
        // The expected paths grow from this folder: disks lie in its Disks folder, a cartridge in
        // its Files folder.
        state.project.folder = "/home/ann/Demo";
    }

    // The command of Run in Emulator for a component on disk `diskIndex`, as the emulator
    // plans it once it knows which drive that disk is in.
    EmulatorCommand command(EmulatorRunInput input, int diskIndex, const BuildResults& results)
    {
        // The drive has to be known before the plan is made, as it becomes part of the typed text:
        // drive 1 gives GAME.BIN:1, drive 0 plain GAME.BIN. The input is a copy, so the caller's
        // keeps its own drive.
        input.drive = emulator.mountedDrive(diskIndex, results);
        return emulator.command(planEmulatorRun(input), results);
    }
};

// With the fixture's settings these end the command line, in this order, after the media, the
// typed text and custom options.
const QStringList kSwitches{"-window", "-nomaximize", "-keepaspect", "-nothrottle"};

} // namespace

// What Run in Emulator gives the emulator for each kind of output: which media
// are mounted and what is typed into the machine to run the program.
class EmulatorRunTest : public QObject {
    Q_OBJECT
private slots:
    // The expected column holds only what comes before kSwitches, starting with the machine's
    // name. A "\\n" in these strings is a backslash and an n, two characters, not a line end.
    void commandLinePerOutputKind_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("disks");
        QTest::addColumn<int>("diskIndex");
        QTest::addColumn<bool>("disksMade");
        QTest::addColumn<QString>("projectCommand");
        QTest::addColumn<QString>("projectDelay");
        QTest::addColumn<QStringList>("expected");

        const QString disk1 = "/home/ann/Demo/Disks/disk1.dsk";
        const QString disk2 = "/home/ann/Demo/Disks/disk2.dsk";
        QTest::newRow("a Disk BASIC binary is loaded and started")
            << "one-origin"
            << "binary"
            << "game.bin" << QStringList{"disk1"} << 0 << true << ""
            << ""
            << QStringList{"coco3h", "-flop1", disk1, "-autoboot_command",
                   "LOADM\"GAME.BIN\":EXEC\\n", "-autoboot_delay", "2"};
        // The folder is dropped and the name put in capitals, so bin/game.bin is typed as
        // GAME.BIN.
        QTest::newRow("multi-origin too, its name without its sub-folder")
            << "multi-origin"
            << "binary"
            << "bin/game.bin" << QStringList{"disk1"} << 0 << true << ""
            << ""
            << QStringList{"coco3h", "-flop1", disk1, "-autoboot_command",
                   "LOADM\"GAME.BIN\":EXEC\\n", "-autoboot_delay", "2"};
        // List index 1 with both entries filled means -flop2, which Disk BASIC counts as drive 1,
        // hence the :1 inside the quotes.
        QTest::newRow("on the second disk it is loaded from drive 1")
            << "contiguous"
            << "binary"
            << "game.bin" << QStringList{"disk1", "disk2"} << 1 << true << ""
            << ""
            << QStringList{"coco3h", "-flop1", disk1, "-flop2", disk2, "-autoboot_command",
                   "LOADM\"GAME.BIN:1\":EXEC\\n", "-autoboot_delay", "2"};
        // The index is still 1, but the empty entry mounts nothing: disk2 becomes -flop1, and the
        // name needs no drive number. Taking the list index for the drive would fail here.
        QTest::newRow("an empty entry before its disk takes no drive")
            << "contiguous"
            << "binary"
            << "game.bin" << QStringList{"", "disk2"} << 1 << true << ""
            << ""
            << QStringList{"coco3h", "-flop1", disk2, "-autoboot_command",
                   "LOADM\"GAME.BIN\":EXEC\\n", "-autoboot_delay", "2"};
        QTest::newRow("tokenized BASIC is RUN")
            << "Tokenized BASIC"
            << "binary BASIC"
            << "hello.bas" << QStringList{"disk1"} << 0 << true << ""
            << ""
            << QStringList{"coco3h", "-flop1", disk1, "-autoboot_command", "RUN\"HELLO.BAS\"\\n",
                   "-autoboot_delay", "2"};
        // The object kind says nothing of BASIC here, so RUN must follow from the rest of the
        // input.
        QTest::newRow("a copied ASCII BASIC program is RUN")
            << "copy"
            << "ASCII BASIC"
            << "hello.bas" << QStringList{"disk1"} << 0 << true << ""
            << ""
            << QStringList{"coco3h", "-flop1", disk1, "-autoboot_command", "RUN\"HELLO.BAS\"\\n",
                   "-autoboot_delay", "2"};
        // Although disk1 is in the list, no -flop1 may appear beside -cart.
        QTest::newRow("a cartridge ROM is the cartridge, not the disks, and nothing is typed")
            << "8k ROM"
            << "binary"
            << "game.rom" << QStringList{"disk1"} << 0 << true << ""
            << "" << QStringList{"coco3h", "-cart", "/home/ann/Demo/Files/game.rom"};
        // The backslash becomes the emulator's separator and the sub-folder stays, unlike in a
        // typed name, which loses its folder.
        QTest::newRow("a cartridge in a sub-folder of Files, named the Windows way")
            << "8k ROM"
            << "binary"
            << "roms\\game.rom" << QStringList{"disk1"} << 0 << true << ""
            << "" << QStringList{"coco3h", "-cart", "/home/ann/Demo/Files/roms/game.rom"};
        QTest::newRow("a ROM larger than a cartridge is not mounted as one")
            << "64k ROM"
            << "binary"
            << "big.rom" << QStringList{"disk1"} << 0 << true << ""
            << "" << QStringList{"coco3h", "-flop1", disk1};
        // The command already ends in Enter, so no second one is added.
        QTest::newRow("an OS-9 module gets the command the user set, with its delay")
            << "OS-9 Module"
            << "binary"
            << "tool" << QStringList{"boot"} << 0 << true << "DOS\\n"
            << "12"
            << QStringList{"coco3h", "-flop1", "/home/ann/Demo/Disks/boot.dsk", "-autoboot_command",
                   "DOS\\n", "-autoboot_delay", "12"};
        QTest::newRow("an OS-9 module without a command: nothing is typed")
            << "OS-9 Module"
            << "binary"
            << "tool" << QStringList{"boot"} << 0 << true << ""
            << "" << QStringList{"coco3h", "-flop1", "/home/ann/Demo/Disks/boot.dsk"};
        // {name} gives way to GAME.BIN, and the missing Enter is added at the end. The text has to
        // stay one list element, or its blank would split it into two arguments.
        QTest::newRow("the project's command, its file named in it, blanks and all one argument")
            << "one-origin"
            << "binary"
            << "game.bin" << QStringList{"disk1"} << 0 << true
            << "CLEAR 200,&H3FFF:LOADM\"{name}\":EXEC"
            << "5"
            << QStringList{"coco3h", "-flop1", disk1, "-autoboot_command",
                   "CLEAR 200,&H3FFF:LOADM\"GAME.BIN\":EXEC\\n", "-autoboot_delay", "5"};
        // The text is refused as a whole: neither -3 nor -debug reaches the arguments, and the
        // delay is 2.
        QTest::newRow("a delay that is no number of seconds is the default")
            << "one-origin"
            << "binary"
            << "game.bin" << QStringList{"disk1"} << 0 << true << ""
            << "-3 -debug"
            << QStringList{"coco3h", "-flop1", disk1, "-autoboot_command",
                   "LOADM\"GAME.BIN\":EXEC\\n", "-autoboot_delay", "2"};
        // The results name other.rom as the last output, which must not be taken for a cartridge
        // either; only the machine and the switches remain.
        QTest::newRow("no disks made: nothing is typed, and the output is no cartridge")
            << "one-origin"
            << "binary"
            << "game.bin" << QStringList{} << 0 << false << ""
            << "" << QStringList{"coco3h"};
        // MAME types the text from a Lua string between single quotes: a project's command
        // that could end that string is not typed at all.
        QTest::newRow("a command with a backslash of its own is not typed")
            << "one-origin"
            << "binary"
            << "game.bin" << QStringList{"disk1"} << 0 << true
            << "X\\') os.execute('touch /tmp/owned') emu.keypost('"
            << "" << QStringList{"coco3h", "-flop1", disk1};
        // The disk is still mounted; the delay goes together with the command it belongs to.
        QTest::newRow("a command with a single quote is not typed")
            << "one-origin"
            << "binary"
            << "game.bin" << QStringList{"disk1"} << 0 << true << "PRINT 'X'"
            << "" << QStringList{"coco3h", "-flop1", disk1};
        // Backslash and n together are the one use of a backslash shown here to be let through, in
        // the middle as well as at the end.
        QTest::newRow("Enter written as \\n inside a command is typed")
            << "one-origin"
            << "binary"
            << "game.bin" << QStringList{"disk1"} << 0 << true << "CLS\\nLOADM\"{name}\":EXEC"
            << ""
            << QStringList{"coco3h", "-flop1", disk1, "-autoboot_command",
                   "CLS\\nLOADM\"GAME.BIN\":EXEC\\n", "-autoboot_delay", "2"};
        QTest::newRow("an S-Record is mounted on its disk with nothing typed")
            << "S-Record"
            << "binary"
            << "game.s19" << QStringList{"disk1"} << 0 << true << ""
            << "" << QStringList{"coco3h", "-flop1", disk1};
    }
    void commandLinePerOutputKind()
    {
        QFETCH(QString, object);
        QFETCH(QString, fileType);
        QFETCH(QString, output);
        QFETCH(QStringList, disks);
        QFETCH(int, diskIndex);
        QFETCH(bool, disksMade);
        QFETCH(QString, projectCommand);
        QFETCH(QString, projectDelay);
        QFETCH(QStringList, expected);
        Fixture f;
        // The panel has to be filled before f.command(), which works out the drive from the
        // mounted disks.
        f.panel.setItems(Id::DiskNames, disks);
        EmulatorRunInput input;
        // The drive is not set here, since f.command() fills it in.
        input.output_object = object;
        input.file_type_on_disk = fileType;
        input.output_filename = output;
        input.command = projectCommand;
        input.delay = projectDelay;
        // The last output of the build is another file: a run mounts its own component's.
        const EmulatorCommand command =
            f.command(input, diskIndex, BuildResults{disksMade, "other.rom"});
        // Comparing whole lists also catches a wrong order and an argument too many.
        QCOMPARE(command.arguments, expected + kSwitches);
    }

    // The readout shows the typed text in single quotes, as it holds Disk
    // BASIC's double ones; the run's options win over the same custom ones.
    void theLineShowsTheTypedTextAndTheRunWinsOverCustomOptions()
    {
        Fixture f;
        // Both autoboot options are to vanish with their values, 9 and x, while -skip_gameinfo
        // between them survives.
        f.state.settings.mess_cmd_options = "-autoboot_delay 9 -skip_gameinfo -autoboot_command x";
        f.panel.setItems(Id::DiskNames, {"disk1"});
        // The -1 is replaced by f.command() with the drive of disk 0.
        EmulatorRunInput input{"one-origin", "binary", "game.bin", -1, {}, {}};
        const EmulatorCommand command = f.command(input, 0, {true, {}});
        // The readout names the program without its folder and puts the disk's path in double
        // quotes.
        QCOMPARE(command.line,
            "mame coco3h -flop1 \"/home/ann/Demo/Disks/disk1.dsk\" -autoboot_command "
            "'LOADM\"GAME.BIN\":EXEC\\n' -autoboot_delay 2 -skip_gameinfo -window -nomaximize "
            "-keepaspect -nothrottle");
        // The line is text for reading, so the arguments themselves are counted too.
        QCOMPARE(command.arguments.count("-autoboot_delay"), 1);
        QCOMPARE(command.arguments.count("-autoboot_command"), 1);
    }

    // The debug start gives MAME's debugger and console once, whatever the
    // custom options say of them; only the Qt debugger holds a stopped CPU.
    void theDebugStartNamesTheDebuggerOnce()
    {
        Fixture f;
        // Of these, -debugger goes with its value none, -nodebug goes too, and -console comes out
        // once, ahead of -skip_gameinfo.
        f.state.settings.mess_cmd_options = "-debugger none -nodebug -skip_gameinfo -console";
        f.panel.setItems(Id::DiskNames, {"disk1"});
        EmulatorLaunchInput input;
        input.system = "coco3h";
        input.debug = true;
        // Built from the launch input alone, without a planned run. The input names no media, so
        // disk1 in the panel leads to no -flop1.
        const EmulatorCommand command = makeEmulatorCommand(f.state.settings, input, u'/');
        QCOMPARE(command.arguments,
            QStringList({"coco3h", "-debug", "-debugger", "qt", "-console", "-skip_gameinfo"}) +
                kSwitches);
    }

    // Why nothing is typed is said: the user can mend each cause.
    void whyNothingIsTyped_data()
    {
        // The drive goes straight into the plan, with no emulator or panel involved; -1 stands for
        // a component on no mounted disk.
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("drive");
        QTest::addColumn<QString>("note");
        QTest::newRow("an OS-9 module") << "OS-9 Module" << 0 << "set the project's load command";
        QTest::newRow("no disk") << "one-origin" << -1 << "is on no mounted disk";
        QTest::newRow("an S-Record") << "S-Record" << 0 << "is no program";
        QTest::newRow("nothing missing") << "one-origin" << 0 << "";
    }
    void whyNothingIsTyped()
    {
        QFETCH(QString, object);
        QFETCH(int, drive);
        QFETCH(QString, note);
        const EmulatorRun run = planEmulatorRun({object, "binary", "game.bin", drive, {}, {}});
        // Needed beside the check below, since every string contains the empty one: an unexpected
        // note would otherwise pass in the last row.
        QCOMPARE(run.note.isEmpty(), note.isEmpty());
        QVERIFY(run.note.contains(note));
        // Either there is text to type or a note saying why not, never both and never neither.
        QCOMPARE(run.autoboot_command.isEmpty(), !note.isEmpty());
    }
};

// Runs without a window system. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(EmulatorRunTest)
#include "test_emulatorrun.moc"
