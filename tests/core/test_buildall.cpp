#include "recordinghost.h"
#include "testfiles.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <core/build/buildall.h>
#include <core/build/buildemulator.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindowtable.h>
#include <core/files/safesave.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

namespace {

// ZEPHRA_FIXTURES has to be defined as a string literal when this is compiled, since it is joined
// to "/build" by the preprocessor's literal concatenation.
const QString kFixtures = QStringLiteral(ZEPHRA_FIXTURES "/build");

// Stands in for the emulator and starts nothing. It notes the calls in the order they come, so one
// comparison with a list of words checks both which calls were made and their order, and it keeps
// a copy of the results handed to the launch.
class RecordingEmulator : public BuildEmulator {
public:
    QStringList calls;
    BuildResults launchedWith;
    void stopEmulator() override { calls << "stop"; }
    void configureEmulatorIni() override { calls << "configure"; }
    void launchEmulator(bool mounted, const BuildResults& results) override
    {
        calls << (mounted ? "launch mounted" : "launch");
        launchedWith = results;
    }
};

// Describes one tab to add. The constructor's defaults let a test write just a name and an output
// object in braces: {"hello.asm", "one-origin"} is a component for the Fake assembler, with no
// output name of its own, on the first disk.
struct Component {
    Component(const QString& name, const QString& outputObject,
        const QString& assembler = QStringLiteral("Fake"), const QString& outputFilename = {},
        int diskIndex = 0, bool isComponent = true)
        : name(name), outputObject(outputObject), assembler(assembler),
          outputFilename(outputFilename), diskIndex(diskIndex), isComponent(isComponent)
    {
    }
    QString name;
    QString outputObject;
    QString assembler;
    QString outputFilename;
    int diskIndex;
    bool isComponent;
};

// A project "Demo" in a temporary folder with the stand-in assembler and
// imager, and a build over it.
struct Fixture {
    // Members are constructed in the order they are declared and destroyed in reverse. The project
    // path needs dir, the session needs the five objects before it, and the build needs nearly all
    // of them, so a member must stay below those it uses.
    QTemporaryDir dir;
    QString project = dir.path() + "/Demo";
    ProgramState state;
    DocumentTabs tabs;
    LeftPanelModel panel;
    DocumentWindowTable windows;
    RecordingHost host;
    DocumentSession session{state, tabs, panel, windows, host};
    RecordingEmulator emulator;
    int savePoints = 0;
    // The lambda holds the address of this Fixture, so a Fixture has to stay where it was
    // constructed. It counts how often the build reaches its save point.
    BuildAll build{state, tabs, panel, session, windows, host, emulator, [this] { ++savePoints; }};

    // Sets up the folders, the assembler profile and the imager. The text in profileExtra is
    // appended to the profile, so a test can add keys or give one again: misbehavingAssembler
    // passes a second asm_path and relies on the later line being the one used.
    explicit Fixture(const QByteArray& profileExtra = {})
    {
        QDir().mkpath(project + "/Temp");
        state.project.name = "Demo";
        state.project.folder = project;
        const QString profile = dir.path() + "/Assemblers/Fake";
        QDir().mkpath(profile);
        // A profile line is a key, a tab and a quoted value. The ${...} parts of asm_format are
        // filled in for each component, and asm_multi_record and asm_srecord hold the options that
        // the readout later shows as [-multi] and [-s19].
        putFile(profile + "/zephraconfig.ini",
            "asm_name\t\"Fake\"\r\n"
            "asm_path\t\"" +
                kFixtures.toLocal8Bit() +
                "/fakeasm\"\r\n"
                "asm_format\t\"fakeasm ${asm_sourcefilename} ${asm_outfilename} "
                "${asm_options}\"\r\n"
                "asm_multi_record\t\"-multi\"\r\n"
                "asm_srecord\t\"-s19\"\r\n" +
                profileExtra);
        // The profiles have to be loaded before the panel's assembler list is filled, because the
        // list is taken from their names.
        state.profiles.addAssemblers(dir.path() + "/Assemblers", host);
        panel.setItems(LeftPanelId::Assembler, state.profiles.names());
        state.settings.mess_imgtool_pathname = kFixtures + "/fakeimager";
        // Index 0 is imgtool, the program whose path was just set; index 1 is decb, which
        // diskTypeOutsideTheListIsRefused selects.
        panel.setCurrentIndex(LeftPanelId::Imager, 0);
    }

    // Writes the source into the project folder and opens it as a window with a tab. Tabs are
    // built in the order of these calls. The window id returned is the one under which the host
    // records error marks.
    DocumentId add(const Component& c, const QByteArray& source = "\tnop\n")
    {
        putFile(project + "/" + c.name, source);
        const DocumentId window = windows.add("asm", project + "/" + c.name);
        auto record = std::make_unique<DocumentRecord>();
        // The record is tied to its window by this id and is then owned by the tab, so later
        // changes to it go through tabs.record().
        record->child_window = window;
        record->is_component = c.isComponent;
        record->output_object = c.outputObject;
        record->assembler = c.assembler;
        record->output_filename = c.outputFilename;
        record->disk_index = c.diskIndex;
        tabs.addTab((c.isComponent ? "* " : "") + c.name, std::move(record));
        // The text counts as 50 lines long whatever the source holds, so an error line beyond that
        // gets no mark.
        host.lineCounts[window] = 50;
        return window;
    }
    // A file beside a component's source that tells the stand-in assembler what to do.
    void beside(const QString& name, const QByteArray& bytes)
    {
        putFile(project + "/" + name, bytes);
    }
    // A component's diskIndex counts along this list from 0, empty names included.
    void disks(const QStringList& names) { panel.setItems(LeftPanelId::DiskNames, names); }

    // Decoding with the local encoding may not keep bytes that are invalid in it. Tests that care
    // about exact bytes look at host.printed instead.
    QString readout() const { return QString::fromLocal8Bit(host.printed); }
    QStringList imagerLog() const
    {
        const QByteArray log = fileBytes(project + "/imager.log");
        return log == "<unreadable>" ? QStringList()
                                     : QString::fromLocal8Bit(log).split('\n', Qt::SkipEmptyParts);
    }
    bool has(const QString& text) const { return readout().contains(text); }
};

} // namespace

class BuildAllTest : public QObject {
    Q_OBJECT
private slots:
    void noProjectShowsOnlyTheTitleLines()
    {
        // The emulator is stopped and the save point reached even though there is no project; the
        // Files folder is not created.
        Fixture f;
        f.state.project.name.clear();
        f.add({"hello.asm", "multi-origin"});
        QCOMPARE(f.build.run(), BuildAll::Outcome::NoProject);
        QVERIFY(f.readout().startsWith("Zephra IDE\r"));
        QVERIFY(f.readout().endsWith("\r\rPLEASE OPEN OR CREATE A PROJECT\r"));
        // One return follows "Zephra IDE", two come before the request to open a project and one
        // after it. That makes four, so the readout has room for no further line.
        QCOMPARE(f.readout().count('\r'), 4);
        QVERIFY(!QDir(f.project + "/Files").exists());
        QCOMPARE(f.emulator.calls, QStringList{"stop"});
        QCOMPARE(f.savePoints, 1);
    }

    // The readout is single-byte text: names from the program's own files go
    // into it as the bytes those files hold, not as UTF-8.
    void namesReachTheReadoutAsTheirFileBytes()
    {
        Fixture f;
        f.state.project.name = QString::fromLatin1("Caf\xe9");
        Component c{"hello.asm", "one-origin"};
        // The hex escape ends at the "m", which is no hex digit. A letter from a to f there would
        // be read as part of the number.
        c.outputFilename = QString::fromLatin1("d\xe9mo.bin");
        f.add(c);
        f.build.run();
        // The search is in the raw bytes, because readout() would already have decoded them.
        QVERIFY2(f.host.printed.contains("PROJECT TITLE: Caf\xe9\r"), f.host.printed.constData());
        QVERIFY2(f.host.printed.contains("\r\nfakeasm hello.asm Files/d\xe9mo.bin\r\n"),
            f.host.printed.constData());
    }

    void noComponentsStillMakesTheDisks()
    {
        Fixture f;
        // The last argument makes this an ordinary tab, not a component, so it is not assembled
        // although it has an output object and an assembler.
        f.add({"notes.asm", "multi-origin", "Fake", "", 0, false});
        // "disk1" gets the ending .dsk and "disk2.dsk" keeps its own, so the images are disk1.dsk
        // and disk2.dsk.
        f.disks({"disk1", "", "disk2.dsk"});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY(f.has("PROJECT TITLE: Demo\r\r"));
        QVERIFY(!f.has("fakeasm"));
        QVERIFY(f.has("* BUILD COMPLETE *"));
        // The empty entry is passed over without running the imager. Each
        // disk is made beside its image and put in its place at the end.
        QCOMPARE(f.imagerLog(),
            QStringList({"[create][coco_jvc_rsdos][Disks/disk1~new.dsk][--tracks=35][--heads=1]"
                         "[--sectors=18]",
                "[create][coco_jvc_rsdos][Disks/"
                "disk2~new.dsk][--tracks=35][--heads=1][--sectors=18]"}));
        QCOMPARE(QDir(f.project + "/Disks").entryList(QDir::Files),
            QStringList({"disk1.dsk", "disk2.dsk"}));
        // The new images take their final names after the work is done and just before the closing
        // line, which is why these messages stand directly in front of it.
        QVERIFY(f.has("\r\r'Disks/disk1~new.dsk' is now 'Disks/disk1.dsk'.\r'Disks/disk2~new.dsk' "
                      "is now 'Disks/disk2.dsk'.\r\r* BUILD COMPLETE *"));
        QVERIFY(QDir(f.project + "/Disks").exists());
        QVERIFY(QDir(f.project + "/Files").exists());
        QVERIFY(f.state.build_results.disks_made);
    }

    // What each kind of component does, with the output file it leaves in Files.
    void components_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QString>("outputName");
        // An empty text in this column checks nothing, and an empty fileMade means that the Files
        // folder must stay empty.
        QTest::addColumn<QString>("readoutHas");
        QTest::addColumn<QString>("fileMade");
        QTest::newRow("S-Record gets the default name .s19")
            << "hello.asm"
            << "S-Record"
            << "Fake"
            << ""
            << "fakeasm hello.asm -> Files/hello.s19 [-s19]"
            << "hello.s19";
        // The default name is cut at the first period, not the last: game.v2.asm gives game.bin.
        // An output object that is not recognised is treated as multi-origin, hence the -multi
        // option.
        QTest::newRow("an unknown object assembles a multi-origin .bin")
            << "game.v2.asm"
            << "old kind"
            << "Fake"
            << ""
            << "fakeasm game.v2.asm -> Files/game.bin [-multi]"
            << "game.bin";
        // A copy needs no assembler, so the empty assembler name does not cause a skip here.
        QTest::newRow("copy with no name is copied under its own name") << "intro.txt"
                                                                        << "copy"
                                                                        << ""
                                                                        << ""
                                                                        << ""
                                                                        << "intro.txt";
        // The output object is compared without regard to letter case, while the output name keeps
        // the case it was given.
        QTest::newRow("copy under the name given") << "intro.txt"
                                                   << "COPY"
                                                   << ""
                                                   << "INTRO.TXT"
                                                   << ""
                                                   << "INTRO.TXT";
        // An output name does not make up for a missing output object.
        QTest::newRow("no output object is skipped")
            << "hello.asm"
            << ""
            << "Fake"
            << "x.bin"
            << "\r\nskipping 'hello.asm' because no output object type was specified"
            << "";
        QTest::newRow("no assembler is skipped")
            << "hello.asm"
            << "one-origin"
            << ""
            << ""
            << "\r\nskipping 'hello.asm' because no source code processor was specified"
            << "";
        // The default name replaces what follows the first period. With no period there is nothing
        // to replace, and the component is passed over.
        QTest::newRow("a source name without a period has no default name")
            << "makefile"
            << "one-origin"
            << "Fake"
            << ""
            << "\r\nskipping 'makefile' because no output filename is known"
            << "";
        QTest::newRow("an output name of blanks is no name")
            << "hello.asm"
            << "one-origin"
            << "Fake"
            << " \t "
            << "\r\nskipping 'hello.asm' because no output filename is known"
            << "";
        QTest::newRow("blanks around the output name are trimmed")
            << "hello.asm"
            << "one-origin"
            << "Fake"
            << "  out.bin\t"
            << "fakeasm hello.asm -> Files/out.bin"
            << "out.bin";
    }
    void components()
    {
        QFETCH(QString, name);
        QFETCH(QString, object);
        QFETCH(QString, assembler);
        QFETCH(QString, outputName);
        QFETCH(QString, readoutHas);
        QFETCH(QString, fileMade);
        Fixture f;
        f.add({name, object, assembler, outputName});
        // A skipped component does not fail the build, so the outcome is the same for all rows.
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        // A string contains the empty string, so this passes for the copy rows and the file check
        // below does the work for them.
        QVERIFY2(f.has(readoutHas), qPrintable(f.readout()));
        const QStringList files = QDir(f.project + "/Files").entryList(QDir::Files);
        QCOMPARE(files, fileMade.isEmpty() ? QStringList() : QStringList{fileMade});
        if (!fileMade.isEmpty())
            QCOMPARE(fileBytes(f.project + "/Files/" + fileMade), QByteArray("\tnop\n"));
        QVERIFY(f.has("* BUILD COMPLETE *"));
    }

    // Copied and assembled outputs go onto the component's disk, in tab order.
    void outputsArePutOntoTheirDisks()
    {
        Fixture f;
        f.disks({"disk1", "disk2"});
        // Disk index 1 is "disk2". The copy is the first tab, so its put comes first although its
        // disk is the second.
        f.add({"intro.txt", "copy", "", "", 1});
        f.add({"hello.asm", "one-origin", "Fake", "", 0});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        const QStringList log = f.imagerLog();
        // Both disks are created before the first component is handled: entries 0 and 1 are the
        // creates, 2 and 3 the puts in tab order.
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[2],
            "[put][coco_jvc_rsdos][Disks/disk2~new.dsk][Files/intro.txt][intro.txt][--ftype=binary]"
            "[--ascii=binary]");
        QVERIFY(log[3].startsWith("[put][coco_jvc_rsdos][Disks/disk1~new.dsk][Files/hello.bin]"));
        // The second component is the last one built, and the name is kept without the Files
        // folder.
        QCOMPARE(f.state.build_results.last_output, QString("hello.bin"));
        QVERIFY(f.state.build_results.disks_made);
        // With SHOW_READOUT set in the environment the readout is printed for reading, its returns
        // turned into line feeds for a terminal.
        if (qEnvironmentVariableIsSet("SHOW_READOUT"))
            qDebug().noquote() << QString(f.readout()).replace('\r', '\n');
    }

    void assemblerExitCodeDoesNotStopTheBuild()
    {
        Fixture f;
        f.add({"bad.asm", "one-origin"});
        f.add({"good.asm", "one-origin"});
        f.beside("bad.asm.exit", "2");
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY(f.has("fakeasm good.asm -> Files/good.bin"));
        QVERIFY(QFile::exists(f.project + "/Files/good.bin"));
    }

    void imagerFailureAbortsWithItsNote_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::addColumn<bool>("componentsRan");
        QTest::addColumn<bool>("crash");
        // A failure in create comes before the first component, so nothing is assembled. A failure
        // in put comes after a.asm has been assembled, and b.asm is not reached.
        QTest::newRow("while making a disk") << "create" << false << false;
        QTest::newRow("while putting a file") << "put" << true << false;
        QTest::newRow("crashed while making a disk") << "create" << false << true;
    }
    void imagerFailureAbortsWithItsNote()
    {
        QFETCH(QString, failOn);
        QFETCH(bool, componentsRan);
        QFETCH(bool, crash);
        Fixture f;
        f.disks({"disk1"});
        f.add({"a.asm", "one-origin"});
        f.add({"b.asm", "one-origin"});
        // Launch is switched on so that the missing launch further down is due to the abort and
        // not to the setting.
        f.panel.setChecked(LeftPanelId::Launch, true);
        // The file's name chooses between failing and crashing, and its content names the step at
        // which that happens.
        f.beside(crash ? "imager.crash" : "imager.fail", failOn.toLatin1());
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        // A failing imager prints its own message, a crashing one prints nothing, and then the
        // build itself says that it crashed.
        QCOMPARE(f.has("imager: failed"), !crash);
        QCOMPARE(f.has("\r'imgtool' crashed.\r"), crash); // it printed nothing of its own
#ifdef Q_OS_WIN
        // The program is named differently on Windows, so the text expected depends on the
        // platform the test is compiled for.
        QVERIFY(f.has("\r\r* BUILD ABORTED *\r\rNote that 'imgtool.exe' included in M.E.S.S. has "
                      "been known to\r"));
        QVERIFY(f.has("and set the path for your preferred version of 'imgtool.exe'.\r\r"));
#else
        QVERIFY(f.has("\r\r* BUILD ABORTED *\r\rNote that 'imgtool' included in MAME has "
                      "been known to\r"));
        QVERIFY(f.has("and set the path for your preferred version of 'imgtool'.\r\r"));
        QVERIFY(!f.has("imgtool.exe"));
#endif
        QVERIFY(!f.has("BUILD COMPLETE"));
        QCOMPARE(f.has("fakeasm a.asm"), componentsRan);
        QVERIFY(!f.has("fakeasm b.asm")); // the first put already ended it
        QCOMPARE(f.emulator.calls, QStringList{"stop"}); // no launch after an abort
    }

    void missingImagerProgram()
    {
        Fixture f;
        // The path leads into a folder that does not exist, so the program cannot be started. The
        // message repeats the whole path, and the disk is reported as not made because there was
        // no earlier image.
        f.state.settings.mess_imgtool_pathname = f.dir.path() + "/no/imgtool";
        f.disks({"disk1"});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        QVERIFY(f.has("\rCould not launch '" + f.dir.path() +
            "/no/imgtool'.\rIs the path to this imager correct?\r\r"));
        QVERIFY(f.has("\r'Disks/disk1.dsk' was not made.\r\r* BUILD ABORTED *"));
    }

    // An index the project file gave that names no program is named too.
    void noImagerChosen_data()
    {
        QTest::addColumn<int>("projectIndex");
        QTest::addColumn<QString>("refusal");
        // Index 0 is a valid program, so there is nothing to refuse. The build still aborts
        // because the panel has none selected.
        QTest::newRow("none selected") << 0 << "";
        QTest::newRow("past the programs") << 7 << "Refused the disk imaging program 7";
        QTest::newRow("negative") << -2 << "Refused the disk imaging program -2";
    }
    void noImagerChosen()
    {
        QFETCH(int, projectIndex);
        QFETCH(QString, refusal);
        Fixture f;
        f.state.project.imager_index = projectIndex;
        // An index of -1 clears the selection, which is the state the panel has when the project's
        // index names none of its programs.
        f.panel.setCurrentIndex(LeftPanelId::Imager, -1);
        f.disks({"disk1"});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        QVERIFY(f.has("No disk imaging program is selected"));
        // The general message appears in all three rows; the refusal appears only when the project
        // gave an index outside the list, and then it shows that number.
        QCOMPARE(f.has("Refused the disk imaging program"), !refusal.isEmpty());
        if (!refusal.isEmpty())
            QVERIFY2(f.has(refusal), qPrintable(f.readout()));
        QVERIFY(f.imagerLog().isEmpty());
    }

    void missingAssemblerProgram()
    {
        Fixture f;
        const QString profile = f.dir.path() + "/Assemblers/Fake/zephraconfig.ini";
        // Overwrites the profile the Fixture wrote. The change takes effect through the
        // addAssemblers call that follows, since the Fixture had already loaded the old content.
        putFile(profile,
            "asm_name\t\"Fake\"\r\nasm_path\t\"nothere\"\r\n"
            "asm_format\t\"nothere ${asm_sourcefilename}\"\r\n");
        f.state.profiles.addAssemblers(f.dir.path() + "/Assemblers", f.host);
        f.add({"hello.asm", "one-origin"});
        f.add({"later.asm", "one-origin"});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        // An assembler that cannot be started ends the build at the first component, unlike one
        // that starts and then reports a failure. The later component is listed as not built
        // without being tried.
        QVERIFY(f.has("\r\nCould not launch the 'Fake' assembler!\r\nClick on the Option menu and "
                      "make sure the path is set correctly.\r\r"
                      "Not built: 2 of 2 components.\r"
                      "'hello.asm': the build ended before it was done.\r"
                      "'later.asm': the build ended before it was done.\r\r* BUILD ABORTED *\r\r"));
        // Only Windows runs programs that may start and do nothing for being 16-bit.
#ifdef Q_OS_WIN
        QVERIFY(f.has("Is this a 32-bit Windows console compatible assembler? Some 16-bit "
                      "assemblers\rmay not work correctly with this IDE.\r\r"));
#else
        QVERIFY(!f.has("32-bit"));
#endif
        QVERIFY(!f.has("nothere later.asm"));
    }

    void errorFileMarksTheComponentsLines()
    {
        Fixture f;
        const DocumentId hello = f.add({"hello.asm", "one-origin"});
        const DocumentId clean = f.add({"clean.asm", "one-origin"});
        // Line numbers in the error file count from 1 and marks from 0: 12 becomes 11 and 30
        // becomes 29. The second 12 adds nothing, and 99 is beyond the 50 lines. Text after the
        // number is allowed.
        f.beside("hello.asm.errors", "12: undefined symbol\r\n30\r\n12\r\n99\r\n");
        // An error file left from an earlier run is not the clean component's.
        putFile(f.project + "/Temp/errors.dat", "5\n");
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        // Each line once; line 99 lies past the end of the 50-line text.
        QCOMPARE(f.host.errorMarks, (QList<QPair<int, int>>{{hello, 11}, {hello, 29}}));
        // Both components have their old marks cleared, the one without errors too; otherwise
        // marks from an earlier build would remain on it.
        QCOMPARE(f.host.clearedErrorMarks, (QList<int>{hello, clean}));
        QVERIFY(f.tabs.record(0)->has_error_marks);
        QVERIFY(!f.tabs.record(1)->has_error_marks);
        // The error file is gone when the build is over, so a later build cannot take it for its
        // own.
        QVERIFY(!QFile::exists(f.project + "/Temp/errors.dat"));
    }

    void errorPatternMarksLinesAndLinksTheReadout()
    {
        // The named groups tell the build where the file and the line number are. The backslash is
        // doubled for C++, so the profile holds \d.
        Fixture f(
            "asm_error_pattern\t\"^(?<file>[^:]+):(?<line>\\d+): error: (?<message>.*)$\"\r\n");
        const DocumentId hello = f.add({"hello.asm", "one-origin"});
        f.beside("hello.asm.output",
            "hello.asm:3: error: bad operand\r\nmacros.inc:4: error: elsewhere\r\n"
            "hello.asm:7: error: undefined\r\n");
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        // The included file's error marks nothing in the component.
        QCOMPARE(f.host.errorMarks, (QList<QPair<int, int>>{{hello, 2}, {hello, 6}}));
        // All three errors become links, the one in the included file too, although it marks
        // nothing. An empty file name means the component itself, and line counts from 0, so
        // macros.inc:4 is stored as 3.
        const QList<BuildAll::ErrorLink> links = f.build.errorLinks();
        QCOMPARE(links.size(), 3);
        QCOMPARE(links[0].file, QString());
        QCOMPARE(links[1].file, QString("macros.inc"));
        QCOMPARE(links[1].line, 3);
        QCOMPARE(links[2].file, QString());
        // The readout line each link names holds the matched text.
        const QList<QByteArray> lines =
            QByteArray(f.host.printed).replace("\r\n", "\n").replace('\r', '\n').split('\n');
        // A link is found by its readout line together with the text on it. If that line has come
        // to hold something else, the lookup gives nothing and does not lead to the wrong place.
        // The window is the component's even for the error in macros.inc.
        for (const BuildAll::ErrorLink& link : links) {
            QCOMPARE(link.window, hello);
            QCOMPARE(lines.value(link.readoutLine), link.text);
            QVERIFY(f.build.errorLinkAt(link.readoutLine, link.text));
            QVERIFY(!f.build.errorLinkAt(link.readoutLine, "changed"));
        }
        QCOMPARE(links[2].text, QByteArray("hello.asm:7: error: undefined"));
        QCOMPARE(links[2].line, 6);
    }

    void unusableErrorPatternIsReported()
    {
        // This is a valid regular expression, but it has no named groups. The pattern is reported
        // and left out, and the build goes on without it.
        Fixture f("asm_error_pattern\t\"error (\\d+)\"\r\n");
        f.add({"hello.asm", "one-origin"});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY(f.has("The error pattern of the 'Fake' assembler is not used"));
    }

    void assemblerEnvironmentNamesItsProfileFolder()
    {
        Fixture f;
        f.add({"hello.asm", "one-origin"});
        f.build.run();
        const QString folder = f.dir.path() + "/Assemblers/Fake";
        QVERIFY(f.has("TASMTABS=" + folder + "\r\n") || f.has("TASMTABS=" + folder + "\n"));
        // The variable is set in this process itself, from which the assembler inherits it, and it
        // is still set after the build.
        QCOMPARE(qEnvironmentVariable("TASMTABS"), folder);
    }

    void stopEndsAnAssemblerThatNeverEnds()
    {
        Fixture f;
        f.add({"hang.asm", "one-origin"});
        f.add({"after.asm", "one-origin"});
        f.beside("hang.asm.hang", "");
        int polls = 0;
        // The build calls this while it waits for the assembler. The request is made from inside
        // run() at the third call, when the program is already running; without it run() would not
        // return.
        f.host.onKeepResponsive = [&] {
            if (++polls == 3)
                f.build.requestStop();
        };
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        QVERIFY(f.has("The build was stopped."));
        // After a stop the closing note points to the Help menu; the note about imgtool belongs to
        // imager failures.
        QVERIFY(f.has("* BUILD ABORTED *\r\rPlease check the Help menu"));
        QVERIFY(!f.has("fakeasm after.asm"));
        QVERIFY(f.has("'after.asm': the build ended before it was done."));
        QVERIFY(!f.build.isRunning());
    }

    // Assemblers that misbehave: each build ends by itself or by the stop,
    // and the readout shows what arrived, every byte as it came, up to the
    // limit of what one build shows.
    void misbehavingAssembler_data()
    {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<bool>("stop"); // asked for once output has been passed over
        QTest::addColumn<QByteArrayList>("shown");
        QTest::addColumn<QByteArrayList>("notShown");
        // QByteArrayLiteral keeps the length of the literal. Made from a plain character pointer,
        // the expected text would end at its first NUL and the test would compare less than it
        // seems to.
        QTest::newRow("NULs, control and high bytes are shown, nothing cut")
            << "binaryoutput" << false
            << QByteArrayList{QByteArrayLiteral("binaryoutput: \0before and after a NUL\0\n"),
                   "control \x01\x02\x1b[0m bytes and high \x80\x9f\xff bytes\n",
                   QByteArrayLiteral("\0\0\0\nlast line"), "* BUILD COMPLETE *"}
            << QByteArrayList{"not shown"};
        // The build must finish when the assembler itself has ended, not when the output is
        // closed. The child's closing words must therefore be missing from the readout.
        QTest::newRow("ends while its child holds the output open")
            << "leaveschild" << false
            << QByteArrayList{"leaveschild: hello.asm -> ", "* BUILD COMPLETE *"}
            << QByteArrayList{"the child ended", "not shown"};
        QTest::newRow("crashes: said so, the build goes on")
            << "crashes" << false
            << QByteArrayList{"crashes: hello.asm\n",
                   "assembler crashed; its output may be missing or incomplete."}
            << QByteArrayList{"not shown"};
        // This program does not end by itself, so the row depends on the stop. The 20000 in the
        // expected text has to agree with kLimit in the test.
        QTest::newRow("prints for ever: shown up to the limit, then stopped")
            << "printsforever" << true
            << QByteArrayList{"printsforever: hello.asm is still being assembled\n",
                   "* The readout shows at most 20000 bytes of program output in one build",
                   "bytes of this program's output were not shown. *", "The build was stopped.",
                   "* BUILD ABORTED *"}
            << QByteArrayList{"BUILD COMPLETE"};
    }
    void misbehavingAssembler()
    {
        QFETCH(QString, assembler);
        QFETCH(bool, stop);
        QFETCH(QByteArrayList, shown);
        QFETCH(QByteArrayList, notShown);
        constexpr qint64 kLimit = 20000;
        Fixture f("asm_path\t\"" +
            QString(ZEPHRA_FIXTURES "/misbehaving/" + assembler).toLocal8Bit() + "\"\r\n");
        f.add({"hello.asm", "one-origin"});
        f.build.setShownOutputLimit(kLimit);
        // The stop waits until the readout says that output was passed over, so the limit is known
        // to have been reached first. In rows without a stop the callback does nothing.
        f.host.onKeepResponsive = [&] {
            if (stop && f.host.printed.contains("read but not shown"))
                f.build.requestStop();
        };
        // The elapsed time shows that run() did not wait for a process the assembler left behind.
        // The bound is generous so that a slow machine does not fail it.
        QElapsedTimer timer;
        timer.start();
        f.build.run();
        QVERIFY2(timer.elapsed() < 15000, "waited for what the assembler left running");
        for (const QByteArray& text : shown)
            QVERIFY2(f.host.printed.contains(text), text.constData());
        for (const QByteArray& text : notShown)
            QVERIFY2(!f.host.printed.contains(text), text.constData());
        // The program's output is bounded; the build's own lines come on top.
        QVERIFY2(f.host.printed.size() < kLimit + 2000,
            qPrintable(QString::number(f.host.printed.size())));
    }

    // However late the stop comes, the build does not end as complete and
    // the emulator is not started.
    void stopAsTheLastProgramEnds()
    {
        Fixture f;
        f.add({"hello.asm", "one-origin"});
        f.panel.setChecked(LeftPanelId::Launch, true);
        // Asks for a stop at every call, so the request is there however short the assembler's run
        // is.
        f.host.onKeepResponsive = [&] { f.build.requestStop(); };
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        // The component counts as not built even if its assembler had finished, and the count of
        // one is followed by the singular "component".
        QVERIFY(f.has("\r\rThe build was stopped.\r\rNot built: 1 of 1 component.\r"
                      "'hello.asm': the build ended before it was done.\r\r* BUILD ABORTED *"));
        QCOMPARE(f.emulator.calls, QStringList{"stop"});

        // The next build starts afresh.
        f.host.onKeepResponsive = nullptr;
        // The stop request belonged to the first run. If it were kept, this build would abort as
        // well.
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
    }

    // The copied listing goes onto the disk through imgtool's BASIC filter, which tokenizes it.
    void tokenizedBasicWithImgtool()
    {
        Fixture f;
        f.disks({"disk1"});
        // A listing needs no assembling: it is copied into Files and then put with the file type
        // basic and the cocobas filter, where an ordinary copy is put with the type binary.
        f.add({"game.bas", "Tokenized BASIC"});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY(!f.has("WARNING"));
        QCOMPARE(f.host.beeps, 0);
        // Entry 0 is the create and entry 1 the put. value() gives an empty string when there is
        // no such entry, so a missing put fails the check instead of reading past the end of the
        // list.
        QVERIFY2(f.imagerLog().value(1).contains(
                     "[Files/game.bas][game.bas][--ftype=basic][--ascii=binary][--filter=cocobas]"),
            qPrintable(f.imagerLog().join('\n')));
        QVERIFY(QFile::exists(f.project + "/Files/game.bas"));
    }

    // Loading every component in turn leaves the active document its own
    // values, the debug switch the left panel does not show included.
    void activeDocumentKeepsItsOwnValues()
    {
        Fixture f;
        const DocumentId active = f.add({"mine.asm", "one-origin", "Fake", "mine.bin"});
        f.add({"other.asm", "one-origin", "Fake", "other.bin"});
        // The record has to be changed before the window is activated, because activation loads
        // the record into the program's settings. The other component keeps debug mode off and is
        // built last, so its value would be left in the settings if the build did not restore
        // them.
        f.tabs.record(0)->asm_debug_mode = true;
        f.windows.setActive(active);
        f.session.windowActivated(active);
        QVERIFY(f.state.settings.asm_debug_mode);
        // Gives the active document an error mark during the build. Storing the current values
        // into its record afterwards must not wipe that mark out.
        f.beside("mine.asm.errors", "1\n");
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY(f.state.settings.asm_debug_mode);
        QCOMPARE(f.state.current.output_filename, QString("mine.bin"));
        // The active document's record is stored again, as the next switch of documents does.
        f.session.updateCurrentChild();
        QVERIFY(f.tabs.record(0)->asm_debug_mode);
        QVERIFY(f.tabs.record(0)->has_error_marks);
        // The active document's debug mode must not have been written into the other component's
        // record either.
        QVERIFY(!f.tabs.record(1)->asm_debug_mode);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("output");
        QTest::addColumn<BuildAll::Outcome>("outcome");
        // A refused disk name aborts the build, while a refused output name passes over that one
        // component and lets the build complete.
        QTest::newRow("disk name with a quote") << "my\"disk"
                                                << "" << BuildAll::Outcome::Aborted;
        QTest::newRow("disk name leading up") << "../../x"
                                              << "" << BuildAll::Outcome::Aborted;
        QTest::newRow("output name leading up") << ""
                                                << "../../evil.bin" << BuildAll::Outcome::Completed;
    }
    void refusedNames()
    {
        QFETCH(QString, disk);
        QFETCH(QString, output);
        QFETCH(BuildAll::Outcome, outcome);
        Fixture f;
        if (!disk.isEmpty())
            f.disks({disk});
        f.add({"hello.asm", "one-origin", "Fake", output});
        QCOMPARE(f.build.run(), outcome);
        // Holds in all rows: the bad disk names are refused before the imager runs, and the row
        // with a bad output name has no disks.
        QVERIFY(f.imagerLog().isEmpty());
        QVERIFY(!f.has("fakeasm"));
        // From Files, two steps up lead out of the project to the temporary folder, where
        // ../../evil.bin would have been written.
        QVERIFY(!QFile::exists(f.dir.path() + "/evil.bin"));
    }

    // A project folder may come from someone else: a link in it that leads
    // outside is not written through.
    void linksLeadingOutsideAreNotWrittenThrough()
    {
        Fixture f;
        const QString outside = f.dir.path() + "/outside";
        QDir().mkpath(outside);
        // Two links are tried: the whole Files folder, and a single disk image inside a real Disks
        // folder.
        QVERIFY(QFile::link(outside, f.project + "/Files"));
        putFile(outside + "/victim.dsk", "keep");
        QDir().mkpath(f.project + "/Disks");
        QVERIFY(QFile::link(outside + "/victim.dsk", f.project + "/Disks/disk1.dsk"));
        f.add({"intro.txt", "copy"});
        f.add({"hello.asm", "one-origin"});
        // The first run has no disks, so it deals with the Files link alone. Both components are
        // refused, and the build still completes.
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY(f.has("leads outside the project folder"));
        QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{"victim.dsk"});

        f.disks({"disk1"});
        // The second run adds the disk whose image is a link. That aborts the build before the
        // imager is started, and the file behind the link keeps its content.
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        QVERIFY(f.imagerLog().isEmpty());
        QCOMPARE(fileBytes(outside + "/victim.dsk"), QByteArray("keep"));
    }

    // imgtool gets the disk type as one word of its command: a type not in
    // the list never reaches it, whatever it holds.
    void diskTypeOutsideTheListIsRefused_data()
    {
        QTest::addColumn<int>("imager");
        QTest::addColumn<QString>("diskType");
        QTest::addColumn<bool>("refused");
        // Passed on as it stands, the blank would split the value into two arguments, and the
        // second would be a path of the project file's choosing.
        QTest::newRow("a path after a blank") << 0 << "coco_jvc_rsdos /any/path" << true;
        QTest::newRow("an option after a blank") << 0 << "coco_jvc_rsdos --tracks=80" << true;
        QTest::newRow("a type imgtool does not have") << 0 << "coco_xyz_rsdos" << true;
        QTest::newRow("empty") << 0 << "" << true;
        QTest::newRow("a type of the list") << 0 << "coco_dmk_os9" << false;
        // The panel finds it, and the build takes the list's spelling.
        QTest::newRow("a type of the list in capitals") << 0 << "COCO_DMK_OS9" << false;
        // The same text is accepted here because decb is given no disk type at all. The test
        // checks that the path does not turn up in its arguments.
        QTest::newRow("decb takes no disk type") << 1 << "coco_jvc_rsdos /any/path" << false;
    }
    void diskTypeOutsideTheListIsRefused()
    {
        QFETCH(int, imager);
        QFETCH(QString, diskType);
        QFETCH(bool, refused);
        Fixture f;
        f.state.tools.decb = kFixtures + "/fakeimager";
        f.panel.setCurrentIndex(LeftPanelId::Imager, imager);
        // As a project file gives it: a type not in the list selects none.
        f.state.project.image_type = diskType;
        f.panel.setCurrentIndex(
            LeftPanelId::DiskType, f.panel.findExact(LeftPanelId::DiskType, diskType));
        f.disks({"disk1"});
        f.add({"hello.asm", "one-origin"});
        QCOMPARE(
            f.build.run(), refused ? BuildAll::Outcome::Aborted : BuildAll::Outcome::Completed);
        QCOMPARE(f.has("\rRefused the disk type '" + diskType + "'"), refused);
        if (refused) {
            QVERIFY(f.imagerLog().isEmpty());
            QVERIFY(!f.has("fakeasm hello.asm"));
        } else {
            // One create and one put, for either imager.
            QCOMPARE(f.imagerLog().size(), 2);
            QVERIFY(!f.imagerLog().join('\n').contains("/any/path"));
            // The list's spelling is in lower case, so the type given in capitals must arrive in
            // lower case.
            if (imager == 0)
                QVERIFY(f.imagerLog()[0].startsWith("[create][" + diskType.toLower() + "]"));
        }
        QCOMPARE(QFileInfo::exists(f.project + "/Disks/disk1.dsk"), !refused);
    }

    // Each disk is made afresh beside its image: a build that does not
    // complete leaves the disk of the last good build, and no new one.
    void aBuildThatFailsKeepsTheLastGoodDisk_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("oldDisk");
        QTest::newRow("an assembler that cannot be started") << "assembler" << true;
        QTest::newRow("a put that fails") << "put" << true;
        QTest::newRow("a disk that cannot be made") << "create" << true;
        QTest::newRow("a stop") << "stop" << true;
        // With no earlier image there is nothing to keep, and the folder must be empty afterwards.
        QTest::newRow("a first build leaves none") << "put" << false;
    }
    void aBuildThatFailsKeepsTheLastGoodDisk()
    {
        QFETCH(QString, failure);
        QFETCH(bool, oldDisk);
        Fixture f;
        f.disks({"disk1", "disk2"});
        // The copy goes onto disk2 and is put first, the assembled file onto disk1 second. With
        // "put" the failure therefore comes after disk2 has already received its file, and both
        // old images must still survive.
        f.add({"intro.txt", "copy", "", "", 1});
        f.add({"hello.asm", "one-origin"});
        QDir().mkpath(f.project + "/Disks");
        if (oldDisk) {
            putFile(f.project + "/Disks/disk1.dsk", "last good disk1");
            putFile(f.project + "/Disks/disk2.dsk", "last good disk2");
        }
        // Replaces the profile with one whose program does not exist. The reload that follows is
        // done in all rows and finds the unchanged profile in the others.
        if (failure == "assembler")
            putFile(f.dir.path() + "/Assemblers/Fake/zephraconfig.ini",
                "asm_name\t\"Fake\"\r\nasm_path\t\"nothere\"\r\n"
                "asm_format\t\"nothere ${asm_sourcefilename}\"\r\n");
        f.state.profiles.addAssemblers(f.dir.path() + "/Assemblers", f.host);
        if (failure == "put")
            f.beside("imager.fail", "hello.bin");
        // The name matches the second disk, so disk1 has already been made when the failure comes,
        // and its new image has to be removed again.
        if (failure == "create")
            f.beside("imager.fail", "disk2");
        // Declared outside the if because the callback holds a reference to it and is called
        // later, during run().
        int polls = 0;
        if (failure == "stop") {
            f.beside("hello.asm.hang", "");
            f.host.onKeepResponsive = [&] {
                if (++polls == 3)
                    f.build.requestStop();
            };
        }
        QCOMPARE(f.build.run(), BuildAll::Outcome::Aborted);
        // The listing also shows that none of the ~new images is left behind.
        const QStringList left = QDir(f.project + "/Disks").entryList(QDir::Files);
        if (oldDisk) {
            QCOMPARE(left, QStringList({"disk1.dsk", "disk2.dsk"}));
            QCOMPARE(fileBytes(f.project + "/Disks/disk1.dsk"), QByteArray("last good disk1"));
            QCOMPARE(fileBytes(f.project + "/Disks/disk2.dsk"), QByteArray("last good disk2"));
            QVERIFY2(f.has("\r'Disks/disk1.dsk' is kept as it was."), qPrintable(f.readout()));
        } else {
            QCOMPARE(left, QStringList());
            QVERIFY2(f.has("\r'Disks/disk1.dsk' was not made."), qPrintable(f.readout()));
        }
        QVERIFY(f.has("The build did not complete: its new disks are removed, the disks stay as "
                      "they were."));
        QVERIFY(f.has("* BUILD ABORTED *"));
    }

    // A component that was not assembled is passed over whole: the output an
    // earlier build left goes on no disk and is not launched, and the build
    // goes on with the next component.
    void aComponentNotAssembledIsPassedOverWhole_data()
    {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<bool>("outputIsLinkOut");
        QTest::addColumn<QString>("readoutHas");
        QTest::addColumn<QString>("reason");
        // No profile of this name exists, so no command can be made. That is a reason to pass over
        // one component, unlike a program that fails to start, which ends the build.
        QTest::newRow("its assembler profile is not installed")
            << "Gone" << false
            << "\r\nskipping 'old.asm' because its assembler command could not be made"
            << "its assembler command could not be made";
        QTest::newRow("its output leads out of the project")
            << "Fake" << true << "leads outside the project folder"
            << "its output would be written outside the project folder";
    }
    void aComponentNotAssembledIsPassedOverWhole()
    {
        QFETCH(QString, assembler);
        QFETCH(bool, outputIsLinkOut);
        QFETCH(QString, readoutHas);
        QFETCH(QString, reason);
        Fixture f;
        f.disks({"disk1"});
        f.add({"old.asm", "one-origin", assembler});
        f.add({"new.asm", "one-origin"});
        // Files is made by hand here, before the build, so that an old.bin can be waiting there
        // under the very name the component would produce.
        QDir().mkpath(f.project + "/Files");
        if (outputIsLinkOut) {
            putFile(f.dir.path() + "/outside.bin", "keep");
            QVERIFY(QFile::link(f.dir.path() + "/outside.bin", f.project + "/Files/old.bin"));
        } else {
            putFile(f.project + "/Files/old.bin", "an earlier build's output");
        }
        // A launch uses last_output, so with it switched on the test can see that new.bin and not
        // the leftover old.bin is handed to the emulator.
        f.panel.setChecked(LeftPanelId::Launch, true);
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY2(f.has(readoutHas), qPrintable(f.readout()));
        const QStringList log = f.imagerLog();
        QVERIFY(!log.join('\n').contains("old.bin"));
        QCOMPARE(log.size(), 2); // the disk, and the later component's put
        QVERIFY(log[1].contains("[Files/new.bin]"));
        QCOMPARE(f.state.build_results.last_output, QString("new.bin"));
        QCOMPARE(f.emulator.launchedWith.last_output, QString("new.bin"));
        QCOMPARE(f.build.notBuilt().size(), 1);
        QCOMPARE(f.build.notBuilt()[0].name, QString("old.asm"));
        QCOMPARE(f.build.notBuilt()[0].reason, reason.toLatin1());
        // The summary is the last thing before the closing line. The build counts as complete
        // although a component is missing from it.
        QVERIFY2(f.readout().endsWith("\r\rNot built: 1 of 2 components.\r'old.asm': " + reason +
                     ".\r\r* BUILD COMPLETE *\r\r"),
            qPrintable(f.readout()));
    }

    // Output names may lie in sub-folders of Files, written with either
    // separator; only names that lead out of it are refused.
    void outputNamesInSubFolders_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QString>("fileMade"); // below Files; empty: refused
        QTest::addColumn<QString>("onDisk");
        // Backslashes are turned into slashes on all platforms, and the folder is created below
        // Files. On the disk the file has just the last part of the name.
        QTest::newRow("a folder written the Windows way") << "one-origin"
                                                          << "bin\\game.bin"
                                                          << "bin/game.bin"
                                                          << "game.bin";
        QTest::newRow("folders written with slashes") << "one-origin"
                                                      << "out/v2/game.bin"
                                                      << "out/v2/game.bin"
                                                      << "game.bin";
        // Two periods are a step up only when they are a whole part of the path; inside a word
        // they belong to the name.
        QTest::newRow("two periods inside a word") << "one-origin"
                                                   << "v1..2.bin"
                                                   << "v1..2.bin"
                                                   << "v1..2.bin";
        QTest::newRow("a copy into a folder") << "copy"
                                              << "text\\intro.txt"
                                              << "text/intro.txt"
                                              << "intro.txt";
        QTest::newRow("leading up") << "one-origin"
                                    << "../game.bin"
                                    << ""
                                    << "";
        // The first step up cancels "bin" and the second leaves Files, so the name is judged by
        // where it ends and not by how it begins.
        QTest::newRow("leading up from a folder") << "one-origin"
                                                  << "bin\\..\\..\\game.bin"
                                                  << ""
                                                  << "";
        QTest::newRow("absolute") << "one-origin"
                                  << "/tmp/game.bin"
                                  << ""
                                  << "";
        // A drive letter is refused without a slash behind it, and on systems that have no drives
        // as well.
        QTest::newRow("a drive") << "copy"
                                 << "C:game.bin"
                                 << ""
                                 << "";
        QTest::newRow("a folder and no file") << "one-origin"
                                              << "bin/"
                                              << ""
                                              << "";
    }
    void outputNamesInSubFolders()
    {
        QFETCH(QString, object);
        QFETCH(QString, outputName);
        QFETCH(QString, fileMade);
        QFETCH(QString, onDisk);
        Fixture f;
        f.disks({"disk1"});
        f.add({"intro.asm", object, "Fake", outputName});
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        const QStringList log = f.imagerLog();
        if (fileMade.isEmpty()) {
            // The message quotes the name as it was written, before any change of separators.
            QVERIFY2(f.has("\rRefused the output file name '" + outputName + "'"),
                qPrintable(f.readout()));
            // The one entry is the creation of the disk: nothing was put onto it.
            QCOMPARE(log.size(), 1);
            QCOMPARE(f.build.notBuilt().size(), 1);
            return;
        }
        QVERIFY2(f.build.notBuilt().isEmpty(), qPrintable(f.readout()));
        QCOMPARE(fileBytes(f.project + "/Files/" + fileMade), QByteArray("\tnop\n"));
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[1].contains("[Files/" + fileMade + "][" + onDisk + "]"), qPrintable(log[1]));
    }

    void componentFileDeletedAfterOpening()
    {
        Fixture f;
        f.add({"gone.txt", "copy"});
        f.add({"gone.asm", "one-origin"});
        // The tabs and records still exist, so the build goes on to both components and meets the
        // missing files itself.
        QFile::remove(f.project + "/gone.txt");
        QFile::remove(f.project + "/gone.asm");
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        // A copy that fails is reported and the build continues. For the other file the assembler
        // is still started and complains by itself.
        QVERIFY(f.has("Could not copy 'gone.txt' into the Files folder."));
        QVERIFY(f.has("fakeasm: cannot read gone.asm"));
    }

    // A copy that fails half way (a full disk) leaves no half file to be
    // put on the disk as this build's output, and no temporary file.
    void aCopyThatFailsHalfWayLeavesNoPartOfIt()
    {
        Fixture f;
        f.add({"intro.txt", "copy"}, QByteArray(4000, 'i'));
        QDir().mkpath(f.project + "/Files");
        // An output from an earlier build is in place, so the empty folder expected below shows
        // that the old file is removed too and cannot pass for this build's output.
        putFile(f.project + "/Files/intro.txt", "last build");
        SaveFault fault;
        // The source has 4000 bytes, so the fault comes when half of it has been written.
        fault.afterBytes = 2000;
        fault.fileName = "intro.txt";
        setSaveFault(fault);
        // The fault is set for the whole program, not for this Fixture. A failing check returns
        // from the function at once, and the guard clears the fault on that way out too, so later
        // tests can save again.
        const auto clear = qScopeGuard([] { setSaveFault(std::nullopt); });
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QVERIFY2(f.has("Could not copy 'intro.txt' into the Files folder. No space left on device"),
            qPrintable(f.readout()));
        // Hidden files are listed as well, because a temporary file may have a name that a plain
        // listing leaves out.
        QCOMPARE(QDir(f.project + "/Files").entryList(QDir::Files | QDir::Hidden), QStringList{});
        QCOMPARE(fileBytes(f.project + "/intro.txt"), QByteArray(4000, 'i'));
    }

    void completedBuildLaunchesTheEmulatorWhenAsked_data()
    {
        QTest::addColumn<bool>("autoLaunch");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("off") << false << true << QStringList{"stop"};
        // The old emulator is stopped at the beginning, and its settings are written before the
        // new one is launched.
        QTest::newRow("on") << true << true << QStringList{"stop", "configure", "launch mounted"};
        // setLaunchAllowed(false) overrides the panel's switch: the build completes and nothing is
        // launched.
        QTest::newRow("on, but not allowed") << true << false << QStringList{"stop"};
    }
    void completedBuildLaunchesTheEmulatorWhenAsked()
    {
        QFETCH(bool, autoLaunch);
        QFETCH(bool, allowed);
        QFETCH(QStringList, calls);
        Fixture f;
        f.add({"hello.asm", "one-origin"});
        f.panel.setChecked(LeftPanelId::Launch, autoLaunch);
        // Mount is on in all rows and shows up as "launch mounted" even though this build makes no
        // disks.
        f.panel.setChecked(LeftPanelId::Mount, true);
        f.build.setLaunchAllowed(allowed);
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QCOMPARE(f.emulator.calls, calls);
        // The results are worth checking only when there was a launch; otherwise launchedWith
        // still has its initial values.
        if (calls.size() > 1) {
            QCOMPARE(f.emulator.launchedWith.last_output, QString("hello.bin"));
            QVERIFY(!f.emulator.launchedWith.disks_made);
        }
    }

    void progressCursorAndReadout()
    {
        Fixture f;
        f.add({"a.asm", "one-origin"});
        // An ordinary tab between the two components. It is not built, but it still takes one
        // progress step.
        f.add({"note.txt", "", "", "", 0, false});
        f.add({"b.asm", "one-origin"});
        // Text already in the readout must be cleared before the title is printed, or the readout
        // would not begin with it.
        f.host.print("old text");
        QCOMPARE(f.build.run(), BuildAll::Outcome::Completed);
        QCOMPARE(f.host.readoutClears, 1);
        QVERIFY(f.readout().startsWith("Zephra IDE\r"));
        QCOMPARE(f.host.cursors.first(), Host::Cursor::AppStarting);
        QCOMPARE(f.host.cursors.last(), Host::Cursor::Arrow);
        // One step before the disks, one per tab, one at the end; then the closing sweep.
        QCOMPARE(f.host.progressSteps, 5);
        QCOMPARE(f.host.progressRange, (QPair<int, int>{0, 8192}));
        QCOMPARE(f.host.progressPosition, 0);
        QCOMPARE(f.savePoints, 1);
    }
};

QTEST_GUILESS_MAIN(BuildAllTest)
#include "test_buildall.moc"
