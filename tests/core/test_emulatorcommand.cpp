/*
 * Checks the command line that starts the emulator, built from the settings, the project folder,
 * the panel's disk list and the results of the last build. A fixture sets these up, a test asks
 * the emulator for a command and compares its line, and in the main table also its program path
 * and argument list. The path separator is handed in, so Windows and native forms both run on one
 * machine. The word splitter that yields the expected arguments is tested on its own further down,
 * as is the function that derives the program's name.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/emulator/emulator.h>
#include <core/emulator/emulatorcommand.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>
#include <core/text/commandwords.h>

namespace Id = LeftPanelId;

namespace {

// The display effect choices, in the order they are tested for.
enum Effect { NoScan, Scan75, Scan50, Scan25, NoEffect };

// The emulator is built from the state, panel and host, so it must be declared after them. Tests
// change settings and panel after construction, and the next command() call has to reflect that.
struct Fixture {
    ProgramState state;
    LeftPanelModel panel;
    RecordingHost host;
    Emulator emulator{state, panel, host, nullptr};

    // One character picks the whole form: the emulator's separator, the program path and the
    // project folder have to agree, or the expected paths would mix both styles.
    Fixture(QChar separator)
    {
        emulator.setSeparator(separator);
        Settings& s = state.settings;
        s.mess_backend_pathname = separator == u'\\' ? "C:\\mess\\messgui.exe" : "/usr/games/mame";
        state.project.folder = separator == u'\\' ? "C:\\Work\\Demo" : "/home/ann/Demo";
    }
    // Sets all four flags at once, so at most one is true whatever the defaults were. Scan75
    // leaves only mess_scan75 set; NoEffect matches none and clears them all.
    void setEffect(int effect)
    {
        Settings& s = state.settings;
        s.mess_no_scan = effect == NoScan;
        s.mess_scan75 = effect == Scan75;
        s.mess_scan50 = effect == Scan50;
        s.mess_scan25 = effect == Scan25;
    }
};

} // namespace

// The emulator's command line: the media mounted after which build, the
// switches and the display effect, in the Windows form and the native one.
class EmulatorCommandTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<bool>("disksMade");
        QTest::addColumn<QString>("lastOutput");
        QTest::addColumn<QStringList>("disks");
        QTest::addColumn<int>("imager");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("expected");

        // The custom options hold -window on purpose, to show that a switch governed by a setting
        // is taken out and given again in its fixed place.
        const QString options = "-window -skip_gameinfo";
        // What the options above turn into: -skip_gameinfo is left over, then come the four
        // switches. The table doesn't set their settings, so this also pins the defaults:
        // windowed, not maximized, aspect kept, not throttled.
        const QString tail = " -skip_gameinfo -window -nomaximize -keepaspect -nothrottle";
        // The disk name disk1 becomes project folder, Disks, disk1 and, with imager 0, the ending
        // .dsk.
        QTest::newRow("the example: one disk mounted, 75% scanlines")
            << "\\" << true << true << "game.bin" << QStringList{"disk1"} << 0 << options
            << int(Scan75)
            << R"(messgui coco3h -flop1 "C:\Work\Demo\Disks\disk1.dsk")" + tail + " -effect scan75";
        QTest::newRow("the example in the native form")
            << "/" << true << true << "game.bin" << QStringList{"disk1"} << 0 << options
            << int(Scan75)
            << R"(mame coco3h -flop1 "/home/ann/Demo/Disks/disk1.dsk")" + tail + " -effect scan75";
        // The panel lists a disk, but disksMade is false and there is no last output, so neither
        // -flop1 nor -cart appears.
        QTest::newRow("mounted before any build mounts nothing")
            << "\\" << true << false << "" << QStringList{"disk1"} << 0 << options << int(Scan75)
            << "messgui coco3h" + tail + " -effect scan75";
        // The empty entry uses up no drive number: b, a.img and c become -flop1, -flop2 and
        // -flop3. A name with its own extension keeps it, the others get .dsk.
        QTest::newRow("every listed disk in list order, empty entries left out")
            << "\\" << true << true << "game.bin" << QStringList{"b", "", "a.img", "c"} << 0
            << options << int(NoScan)
            << R"(messgui coco3h -flop1 "C:\Work\Demo\Disks\b.dsk" -flop2 "C:\Work\Demo\Disks\a.img")"
               R"( -flop3 "C:\Work\Demo\Disks\c.dsk")" +
                tail + " -effect none";
        // Imager index 2 changes the added ending from .dsk to .os9.
        QTest::newRow("os9 images")
            << "/" << true << true << "" << QStringList{"boot"} << 2 << options << int(Scan50)
            << R"(mame coco3h -flop1 "/home/ann/Demo/Disks/boot.os9")" + tail + " -effect scan50";
        // The refused name takes no drive number either, so ok is mounted as -flop1.
        QTest::newRow("a disk name leading out of the Disks folder is not mounted")
            << "/" << true << true << "" << QStringList{"../../../home/ann/.profile", "ok"} << 0
            << options << int(Scan25)
            << R"(mame coco3h -flop1 "/home/ann/Demo/Disks/ok.dsk")" + tail + " -effect scan25";
        // Only without made disks does the last output count, and it is looked up in Files rather
        // than Disks.
        QTest::newRow("no disks made: the last output is the cartridge")
            << "\\" << true << false << "game.rom" << QStringList{} << 0 << options << int(Scan75)
            << R"(messgui coco3h -cart "C:\Work\Demo\Files\game.rom")" + tail + " -effect scan75";
        // The mounted argument comes before the build results: disks were made and an output
        // exists, yet no media is added.
        QTest::newRow("not mounted: no media after any build")
            << "\\" << false << true << "game.rom" << QStringList{"disk1"} << 0 << options
            << int(Scan75) << "messgui coco3h" + tail + " -effect scan75";
        // Differs from the NoScan row, which does write an option, namely -effect none.
        QTest::newRow("all display effects off: no effect option")
            << "\\" << false << false << "" << QStringList{} << 0 << options << int(NoEffect)
            << "messgui coco3h" + tail;
        // Custom switches that clash are removed whatever their case and with one dash or two:
        // -NOWINDOW, --throttle and -nokeepaspect go, and -effect goes together with its value
        // scan25. The unrelated -rompath stays with its quotes.
        QTest::newRow("the dialog's switches win over the custom options'")
            << "\\" << false << false << "" << QStringList{} << 0
            << R"(-NOWINDOW -rompath "C:\my roms" --throttle -effect scan25 -nokeepaspect)"
            << int(Scan50)
            << R"(messgui coco3h -rompath "C:\my roms" -window -nomaximize -keepaspect -nothrottle)"
               " -effect scan50";
        // -effect is removed from the custom options only when the dialog supplies one of its own.
        // -window is still taken out and written again.
        QTest::newRow("an effect in the custom options stays when the dialog has none")
            << "\\" << false << false << "" << QStringList{} << 0 << "-effect scan25 -window"
            << int(NoEffect)
            << "messgui coco3h -effect scan25 -window -nomaximize -keepaspect -nothrottle";
        // One blank stands before the custom options and one after them, and both remain when the
        // options are empty. The comparison is exact, so a change in spacing fails here.
        QTest::newRow("empty custom options leave two blanks")
            << "\\" << false << false << "" << QStringList{} << 0 << "" << int(NoEffect)
            << "messgui coco3h  -window -nomaximize -keepaspect -nothrottle";
    }
    void commandLine()
    {
        QFETCH(QString, separator);
        QFETCH(bool, mounted);
        QFETCH(bool, disksMade);
        QFETCH(QString, lastOutput);
        QFETCH(QStringList, disks);
        QFETCH(int, imager);
        QFETCH(QString, options);
        QFETCH(int, effect);
        QFETCH(QString, expected);
        Fixture f(separator.at(0));
        f.state.settings.mess_cmd_options = options;
        f.setEffect(effect);
        f.panel.setItems(Id::DiskNames, disks);
        f.panel.setCurrentIndex(Id::Imager, imager);
        // Filled by position: whether disks were made, then the name of the last output.
        const BuildResults results{disksMade, lastOutput};

        const EmulatorCommand command = f.emulator.command(mounted, results);
        QCOMPARE(command.line, expected);
        // The program is the full path from the settings, while the line begins with the short
        // name only.
        QCOMPARE(command.program, f.state.settings.mess_backend_pathname);
        // The arguments are the words of the line after the program's name.
        QCOMPARE(command.arguments, splitCommandWords(expected).mid(1));
    }

    void switchesFollowTheirSettings_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("aspect");
        QTest::addColumn<bool>("throttle");
        QTest::addColumn<QString>("switches");
        // The switches have a fixed order: window, maximize, aspect, throttle. A setting that is
        // off is written out in its "no" form rather than left out.
        QTest::newRow("all off") << false << false << false << false
                                 << "-nowindow -nomaximize -nokeepaspect -nothrottle";
        QTest::newRow("all on") << true << true << true << true
                                << "-window -maximize -keepaspect -throttle";
        // A mixed row, so that a switch wired to the wrong setting can't pass by luck.
        QTest::newRow("maximized and throttled full screen")
            << false << true << false << true << "-nowindow -maximize -nokeepaspect -throttle";
    }
    void switchesFollowTheirSettings()
    {
        QFETCH(bool, window);
        QFETCH(bool, maximized);
        QFETCH(bool, aspect);
        QFETCH(bool, throttle);
        QFETCH(QString, switches);
        Fixture f('/');
        Settings& s = f.state.settings;
        s.mess_run_in_window = window;
        s.mess_start_maximized = maximized;
        s.mess_enforce_aspect_ratio = aspect;
        s.mess_throttle = throttle;
        // Without an effect the line ends with the switches, so the whole line can be compared.
        f.setEffect(NoEffect);
        // The default custom options hold -window too; the switch is given once, as set.
        QCOMPARE(f.emulator.command(false, {}).line, "mame coco3h -skip_gameinfo " + switches);
    }

    // A path with blanks stays one argument, and a disk name that would
    // break out of its quotes is not mounted at all.
    void pathsAreSingleArguments()
    {
        Fixture f('/');
        f.state.project.folder = "/home/ann/My Demo";
        // The quotes group the value: -video and soft ware arrive as two arguments, the second
        // without its quotes.
        f.state.settings.mess_cmd_options = "-video \"soft ware\"";
        // Written between quotes, the second name would end the path at its own quote and the rest
        // would read as a further option.
        f.panel.setItems(Id::DiskNames, {"my disk", "a\" -autoboot_script \"x.lua"});
        const QStringList args = f.emulator.command(true, {true, QString()}).arguments;
        // Only the media and the custom options are compared; the switches that follow are covered
        // by the tests above.
        QCOMPARE(args.mid(0, 5),
            QStringList({"coco3h", "-flop1", "/home/ann/My Demo/Disks/my disk.dsk", "-video",
                "soft ware"}));
        // Searches all arguments joined together, so the refused name is found wherever it might
        // end up.
        QVERIFY(!args.join(' ').contains("autoboot"));
    }

    void programNameBeginsTheLine_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        // Both the folder and the .exe ending are dropped.
        QTest::newRow("Windows program") << "\\"
                                         << "C:\\mess\\messgui.exe"
                                         << "messgui";
        // The extension is recognised in capitals too, while the name keeps its own case.
        QTest::newRow("capital extension") << "\\"
                                           << "D:\\MESS\\MESSGUI.EXE"
                                           << "MESSGUI";
        QTest::newRow("installed emulator") << "/"
                                            << "/usr/games/mame"
                                            << "mame";
        // Without any separator the whole text is the name.
        QTest::newRow("bare name") << "/"
                                   << "mame"
                                   << "mame";
    }
    void programNameBeginsTheLine()
    {
        QFETCH(QString, separator);
        QFETCH(QString, program);
        QFETCH(QString, name);
        QCOMPARE(emulatorProgramName(program, separator.at(0)), name);
    }

    void commandWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        // Runs of blanks count as one gap, and the blank at the end adds no empty word.
        QTest::newRow("blanks and TABs separate") << "a  b\tc " << QStringList{"a", "b", "c"};
        // Backslashes are kept as they are and don't escape anything, which Windows paths depend
        // on.
        QTest::newRow("quotes group and are dropped")
            << R"(-cart "C:\My Files\x.rom" y)"
            << QStringList{"-cart", R"(C:\My Files\x.rom)", "y"};
        // A quote neither starts nor ends a word: the text before, inside and after it joins into
        // one, and only the blank inside survives.
        QTest::newRow("a quoted part inside a word") << R"(a"b c"d)" << QStringList{"ab cd"};
        // Empty quotes still make a word, so an argument can be deliberately empty; blanks alone,
        // as in the next row, make none.
        QTest::newRow("an empty quoted word") << R"(a "" b)" << QStringList{"a", "", "b"};
        QTest::newRow("nothing") << "   " << QStringList{};
    }
    void commandWords()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(splitCommandWords(line), words);
    }
};

// A QCoreApplication is enough here, so the tests need no display.
QTEST_GUILESS_MAIN(EmulatorCommandTest)
#include "test_emulatorcommand.moc"
