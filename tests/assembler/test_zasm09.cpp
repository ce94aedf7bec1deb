// The zasm09 program as the IDE runs it: its switches, its console errors, its error file and
// its exit code.
#include "testfiles.h"
#include "zasm09run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The tests start the real program as a process and judge it by its exit code, its two output
// streams and the files it leaves. Expected files are compared byte for byte, so line ends count
// too: sources written with \n still give listings and symbol files with \r\n.
class Zasm09Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aSourceWithTwoErrorsReportsExactlyThoseLines();
    void errorsInAnIncludedFileMarkTheIncludeLine();
    void aCleanRunWritesTheOutputAndRemovesAStaleErrorFile();
    void listingAndSymbolsBesideTheOutput();
    void listingBeginsWithNothingOfTheLastPass();
    void cyclesColumn_data();
    void cyclesColumn();
    void theProfileSwitchesAreUnderstood_data();
    void theProfileSwitchesAreUnderstood();
    void writesNothingOutsideItsFolder_data();
    void writesNothingOutsideItsFolder();
    void unusableCommandLines_data();
    void unusableCommandLines();
    void help();

private:
    using Run = Zasm09Run;
    // The temporary folder is the working directory, so relative names in the arguments resolve
    // inside it.
    Run zasm(const QStringList& arguments) { return runZasm09(m_dir->path(), arguments); }
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Held by pointer so that init() can replace it; destroying the old QTemporaryDir deletes its
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// A value of the shipped profile.
QString profileValue(const QString& key)
{
    QFile file(QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers/ZASM09/zephraconfig.ini"));
    // An unreadable profile and a missing key both give an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Matches a key at the start of a line, one tab and a quoted value, which ends at the next
    // quote. The key goes into the pattern unescaped, so it must hold no characters special to a
    // regular expression.
    const QRegularExpression line(
        "^" + key + "\\t\"([^\"]*)\"", QRegularExpression::CaseInsensitiveOption);
    while (!file.atEnd()) {
        const auto m = line.match(QString::fromLatin1(file.readLine()).trimmed());
        if (m.hasMatch())
            return m.captured(1);
    }
    return {};
}

} // namespace

// Qt Test calls this before each test function and again before each data row, so no row sees the
// files of another.
void Zasm09Test::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Console errors are what the readout shows and what the profile's error pattern finds; the
// error file is what marks the editor's lines. Both name the two faulty lines and no other.
void Zasm09Test::aSourceWithTwoErrorsReportsExactlyThoseLines()
{
    putFile(path("game.asm"),
        " org $0e00\r\nstart lda #1\r\n lda #300\r\n nop\r\n bra start\r\n nop\r\n jmp nowhere\r\n "
        "rts\r\n");
    QDir(m_dir->path()).mkdir("Files");
    putFile(path("Files/game.bin"), "an old program");
    const Run run = zasm({"--errors", "-o", "Files/game.bin", "game.asm"});
    QCOMPARE(run.exitCode, 1);

    // The pattern comes from the shipped profile, so a change to either the profile or the
    // program's message form that breaks their agreement fails here. It has to define the groups
    // "file" and "line".
    const QRegularExpression pattern(profileValue("asm_error_pattern"));
    QVERIFY(pattern.isValid());
    QList<int> consoleLines;
    for (const QByteArray& line : run.err.split('\n')) {
        const auto m = pattern.match(QString::fromLatin1(line));
        if (m.hasMatch()) {
            QCOMPARE(m.captured("file"), "game.asm");
            consoleLines << m.captured("line").toInt();
        }
    }
    // The whole list is compared, so an extra match, a repeated line or another order fails as
    // well.
    QCOMPARE(consoleLines, (QList<int>{3, 7}));
    QVERIFY2(
        run.err.contains("game.asm:3: error: immediate value 300 does not fit in a byte"), run.err);
    QVERIFY2(run.err.contains("game.asm:7: error: undefined symbol 'nowhere'"), run.err);

    // The error file's form: a line number, then any text.
    QCOMPARE(fileBytes(path("Temp/errors.dat")),
        "3: immediate value 300 does not fit in a byte\r\n7: undefined symbol 'nowhere'\r\n");
    // An old program must not pass for this run's result.
    QVERIFY(!QFile::exists(path("Files/game.bin")));
}

void Zasm09Test::errorsInAnIncludedFileMarkTheIncludeLine()
{
    putFile(path("main.asm"), " nop\n include lib.asm\n");
    putFile(path("lib.asm"), " nop\n ldz #1\n");
    // The console message carries the name lib.asm, while an entry of the error file has only a
    // number and a text, with no room for a file name.
    const Run run = zasm({"-e", "main.asm"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("lib.asm:2: error: unknown instruction or directive 'ldz'"), run.err);
    QCOMPARE(fileBytes(path("Temp/errors.dat")), "2: unknown instruction or directive 'ldz'\r\n");
}

void Zasm09Test::aCleanRunWritesTheOutputAndRemovesAStaleErrorFile()
{
    putFile(path("hello.asm"), " org $0e00\nstart rts\n end start\n");
    QDir(m_dir->path()).mkpath("Temp");
    putFile(path("Temp/errors.dat"), "12: from an earlier run\r\n");
    const Run run = zasm({"--errors", "hello.asm"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.contains("hello.asm -> hello.bin: 1 bytes in 1 record, exec $0E00"), run.out);
    // A record is 00, a two-byte length, a two-byte load address and the data: here length 0001,
    // address 0e00 and 39, the rts. The closing record is ff, 0000 and the start address 0e00,
    // which comes from "end start".
    QCOMPARE(fileBytes(path("hello.bin")).toHex(' '),
        QByteArray::fromHex("00 0001 0e00 39 ff 0000 0e00").toHex(' '));
    QVERIFY(!QFile::exists(path("Temp/errors.dat")));
}

void Zasm09Test::listingAndSymbolsBesideTheOutput()
{
    putFile(path("a.asm"), "screen equ $0400\n org $0e00\nstart ldx #screen\n end start\n");
    QDir(m_dir->path()).mkdir("Files");
    // Without a value, --list and --symbols take folder and base name from the output: Files/a.bin
    // gives Files/a.lst and Files/a.sym. With -q the run prints nothing on standard output.
    const Run run = zasm({"--list", "--symbols", "-q", "-o", "Files/a.bin", "a.asm"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    const QByteArray listing = fileBytes(path("Files/a.lst"));
    QVERIFY2(listing.contains("0E00 8E0400          3  start ldx #screen\r\n"), listing);
    // For an equ the address column shows the value after an equals sign, and no code bytes
    // follow.
    QVERIFY2(listing.contains("=0400                1  screen equ $0400\r\n"), listing);
    QVERIFY2(listing.contains("0E00                 2   org $0e00\r\n"), listing);
    QCOMPARE(fileBytes(path("Files/a.sym")),
        "screen                   $0400\r\nstart                    $0E00\r\n");
}

void Zasm09Test::listingBeginsWithNothingOfTheLastPass()
{
    // The passes before the listing's own ended on an equ and an org: neither is line 1's.
    putFile(path("a.asm"), "* title\nscreen equ $0560\n org $0e00\n nop\n");
    QCOMPARE(zasm({"--list", "-q", "a.asm"}).exitCode, 0);
    const QByteArray listing = fileBytes(path("a.lst"));
    // The title line must have blank address and code columns; a value left over from an earlier
    // pass would stand at the very start of the file.
    QVERIFY2(listing.startsWith("                     1  * title\r\n"), listing);
    QVERIFY2(listing.contains("=0560                2  screen equ $0560\r\n"), listing);
}

// The rows are lines of one program, so their addresses build on each other: 2 bytes at 0E00, 4 at
// 0E02, 4 at 0E06, 2 at 0E0A, 1 at 0E0C and 1 at 0E0D lead to 0E0E. Changing the length of one
// instruction in cyclesColumn() moves the addresses after it.
void Zasm09Test::cyclesColumn_data()
{
    QTest::addColumn<QString>("cpu");
    QTest::addColumn<QByteArray>("line"); // one line of the listing

    QTest::newRow("immediate") << "--6809"
                               << QByteArray("0E00 8601        [2]           2  start lda #1");
    QTest::newRow("immediate, 6309 native")
        << "--6309" << QByteArray("0E00 8601        [2]           2  start lda #1");
    // An offset of 256 is beyond the signed 8-bit limit of 127, so the instruction takes the
    // 16-bit form, A6 89 and 0100.
    QTest::newRow("indexed with a 16-bit offset")
        << "--6809" << QByteArray("0E02 A6890100    [8]           3   lda 256,x");
    QTest::newRow("indexed with a 16-bit offset, 6309 native")
        << "--6309" << QByteArray("0E02 A6890100    [7]           3   lda 256,x");
    // Two numbers stand for not taken and taken. The offset counts from the next instruction: 0E0A
    // plus FFF6, which is -10, gives 0E00.
    QTest::newRow("long branch, taken or not")
        << "--6809" << QByteArray("0E06 1026FFF6    [5/6]         4   lbne start");
    // The base is 5 cycles plus one for each byte pushed: a and b make 2, x makes 2, together 9.
    QTest::newRow("registers pushed")
        << "--6809" << QByteArray("0E0A 3416        [9]           5   pshs a,b,x");
    // The count depends on whether the stacked state is the short or the full one, which is known
    // only at run time.
    QTest::newRow("rti, 6309 native")
        << "--6309" << QByteArray("0E0C 3B          [6/17]        6   rti");
    QTest::newRow("data has no cycles")
        << "--6809" << QByteArray("0E0D 01                        7   fcb 1");
    QTest::newRow("an equ has none")
        << "--6809" << QByteArray("=0400                          8  v equ $400");
    // The system call is 103F, the SWI2 opcode, with the call number 06 after it as a data byte;
    // the cycles are those of SWI2 alone.
    QTest::newRow("a system call is its SWI2")
        << "--6809" << QByteArray("0E0E 103F06      [20]          9   os9 $06");
}

void Zasm09Test::cyclesColumn()
{
    QFETCH(QString, cpu);
    QFETCH(QByteArray, line);
    putFile(path("a.asm"),
        " org $0e00\nstart lda #1\n lda 256,x\n lbne start\n pshs a,b,x\n rti\n fcb 1\n"
        "v equ $400\n os9 $06\n");
    // There is no --list here: --cycles alone must already write a.lst.
    QCOMPARE(zasm({"--cycles", cpu, "-q", "a.asm"}).exitCode, 0);
    const QByteArray listing = fileBytes(path("a.lst"));
    QVERIFY2(listing.contains(line + "\r\n"), listing);
    // A line without an instruction keeps the column, blank.
    QVERIFY2(listing.contains("0E00                           1   org $0e00\r\n"), listing);
}

// Every switch text of the profile, as the IDE passes them, selects its output.
void Zasm09Test::theProfileSwitchesAreUnderstood_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("start"); // the output's first bytes
    QTest::addColumn<int>("size");
    // The program has 9 bytes: ldx 3, nop 1, lde 3, clrb 1, rts 1. The record forms add a 5-byte
    // header and a 5-byte closing record, 19 in all, and 0009 in the header is the data length.
    QTest::newRow("multi-origin") << "asm_multi_record" << QByteArray::fromHex("0000090e00") << 19;
    QTest::newRow("one-origin") << "asm_single_record" << QByteArray::fromHex("0000090e00") << 19;
    QTest::newRow("contiguous") << "asm_contiguous" << QByteArray::fromHex("8e0400") << 9;
    QTest::newRow("S-Record") << "asm_srecord" << QByteArray("S0") << 56;
    QTest::newRow("4k ROM") << "asm_4k_rom" << QByteArray::fromHex("ffff") << 4096;
    QTest::newRow("32k ROM") << "asm_32k_rom" << QByteArray::fromHex("ffff") << 32768;
    QTest::newRow("128k ROM") << "asm_128k_rom" << QByteArray::fromHex("ffff") << 131072;
    // An empty key adds no format switch, so this row checks the default format.
    QTest::newRow("6309 CPU option") << "" << QByteArray::fromHex("0000090e00") << 19;
}

void Zasm09Test::theProfileSwitchesAreUnderstood()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, start);
    QFETCH(int, size);
    // The nop is assembled only when the profile's debug switch defines DEBUG, and lde exists only
    // on the 6309. Losing either switch therefore changes the size or the exit code.
    putFile(path("p.asm"),
        " org $0e00\n ldx #$0400\n ifdef DEBUG\n nop\n endif\n lde #0\n clrb\n rts\n end\n");
    QStringList arguments;
    // One profile value may hold several switches separated by spaces; each must reach the program
    // as its own argument.
    if (!key.isEmpty())
        arguments << profileValue(key).split(' ', Qt::SkipEmptyParts);
    // The debug switch and the 6309 option the CPU table gives.
    arguments << profileValue("asm_debug_mode_on") << "--6309"
              << "-o"
              << "p.out"
              << "p.asm";
    const Run run = zasm(arguments);
    QCOMPARE(run.exitCode, 0);
    const QByteArray out = fileBytes(path("p.out"));
    QCOMPARE(out.size(), size);
    QCOMPARE(out.left(start.size()).toHex(' '), start.toHex(' '));
}

// Run by the IDE, zasm09 works in the project folder, and a project file's custom options
// reach its command line: no file outside that folder is written, replaced or removed.
void Zasm09Test::writesNothingOutsideItsFolder_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("victim"); // relative to the folder above the project
    QTest::newRow("output above") << QStringList{"-o", "../victim"} << "victim";
    // The test replaces @ with its temporary folder, whose path is not known when the rows are
    // built.
    QTest::newRow("output by absolute path") << QStringList{"-o", "@/victim"} << "victim";
    QTest::newRow("listing") << QStringList{"--list=../victim"} << "victim";
    QTest::newRow("symbols") << QStringList{"--symbols=../victim"} << "victim";
    QTest::newRow("error file") << QStringList{"--errors=../victim"} << "victim";
    QTest::newRow("through a link inside") << QStringList{"-o", "link.bin"} << "victim";
    // The path starts inside the project but climbs out: Files/../../victim is the same file as
    // ../victim.
    QTest::newRow("folder name games") << QStringList{"-o", "Files/../../victim"} << "victim";
}

void Zasm09Test::writesNothingOutsideItsFolder()
{
    QFETCH(QStringList, options);
    QFETCH(QString, victim);
    // The project is a folder inside the test's folder; the victim lies beside it.
    const QString outside = path(victim);
    putFile(outside, "keep");
    // The Files folder must exist for the path that goes through it to resolve.
    QDir(m_dir->path()).mkpath("project/Files");
    const QString project = path("project");
    QVERIFY(QFile::link(outside, project + "/link.bin"));
    // A source with an error, so that a stale output would be removed too.
    putFile(project + "/bad.asm", " lda #300\n");
    for (QString& option : options)
        option.replace("@", m_dir->path());
    // zasm() would run in m_dir, where ../victim is not the file planted above, so the process is
    // started in the project folder itself.
    QProcess p;
    p.setWorkingDirectory(project);
    p.start(zasm09Program(),
        options << "--errors"
                << "bad.asm");
    QVERIFY(p.waitForFinished(30000));
    // The faulty source alone would give exit code 1; 2 shows that the run was refused because of
    // its paths.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("lies outside the folder zasm09 runs in"));
    QCOMPARE(fileBytes(outside), QByteArray("keep"));
    // The link must still be a link: replacing it with a regular file would leave the victim
    // intact and go unnoticed by the check above.
    QVERIFY(QFileInfo(project + "/link.bin").isSymLink());
}

void Zasm09Test::unusableCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no source") << QStringList{"--decb"} << QByteArray("no source file given");
    QTest::newRow("unknown option")
        << QStringList{"-80", "a.asm"} << QByteArray("unknown option '-80'");
    QTest::newRow("missing file") << QStringList{"missing.asm"}
                                  << QByteArray("cannot read the source file 'missing.asm'");
    QTest::newRow("a folder is no source")
        << QStringList{"."} << QByteArray("cannot read the source file '.'");
    QTest::newRow("ROM size") << QStringList{"--rom=3", "a.asm"} << QByteArray("ROM size '3'");
    QTest::newRow("two sources") << QStringList{"a.asm", "b.asm"}
                                 << QByteArray("only one source file");
    // The switch comes last, so no argument is left to be its value.
    QTest::newRow("output without name")
        << QStringList{"a.asm", "-o"} << QByteArray("'-o' needs a value");
    // The folder "none" does not exist, and the program must report that instead of creating it.
    QTest::newRow("listing into no folder")
        << QStringList{"--list=none/a.lst", "a.asm"} << QByteArray("cannot write 'none/a.lst'");
    QTest::newRow("symbols into no folder")
        << QStringList{"--symbols=none/a.sym", "a.asm"} << QByteArray("cannot write 'none/a.sym'");
}

void Zasm09Test::unusableCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    // This source assembles without errors, so exit code 2 can only come from the command line.
    putFile(path("a.asm"), " org $4000\n rts\n");
    const Run run = zasm(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err);
}

void Zasm09Test::help()
{
    const Run run = zasm({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("Usage: zasm09 [options] SOURCE"));
    // The texts are searched in the whole help output, so their order and layout there are free.
    for (const char* option : {"--decb", "--decb-single", "--raw", "--srec", "--rom=SIZE", "--os9",
             "--6309", "--list", "--cycles", "--symbols", "--errors", "--quiet", "-D NAME"})
        QVERIFY2(run.out.contains(option), option);
}

QTEST_GUILESS_MAIN(Zasm09Test)
#include "test_zasm09.moc"
