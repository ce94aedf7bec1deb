// zasm09 takes LWASM's command line as a Makefile gives it, and the dialect switches of its own.
#include "testfiles.h"
#include "zasm09run.h"
#include <assembler/commandline.h>
#include <assembler/sourcefiles.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Checks the command line at two levels. The table tests hand argument lists to parseCommandLine()
// in this process and compare its error text, or the one-line summary() of what it read. The other
// tests write sources with putFile(), run the assembler on them through zasm(), and look at exit
// code, error text, listing and output bytes. The tests share only m_dir, which init() replaces
// before every test function and data row, so files of an earlier run cannot satisfy a later one.
class LwasmCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void anOs9BuildLineAsMakefilesGiveIt();
    void dollarNamesAreGlobalInAModule();
    void helpNamesTheDialectOptions();
    void unknownPragmaIsAWarning();
    void includesAreLookedForBesideTheFileThenInTheFoldersInOrder();
    void includedFilesAreNamedInOneForm();
    void messagesGiveTheColumnAndTheDialect();
    void listingShowsTheFormChosen();

private:
    using Run = Zasm09Run;
    // The temporary folder goes along with the arguments, so tests can name sources and outputs
    // relative to it, as a Makefile does.
    Run zasm(const QStringList& arguments) { return runZasm09(m_dir->path(), arguments); }
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Held by pointer so that init() can put a new folder in its place; destroying the old
    // QTemporaryDir removes that folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// What a parse gave, in one line, for a table to compare.
QString summary(const zasm::CommandLine& c)
{
    QStringList parts;
    parts << "source=" + QString::fromStdString(c.source);
    // Left out when empty, as are the listing and symbols below. Rows without the option therefore
    // also prove that the parser set nothing by itself.
    if (!c.output.empty())
        parts << "output=" + QString::fromStdString(c.output);
    // The format appears as its enum number, so renumbering OutputFormat means changing the
    // expected strings in parses_data().
    parts << QString("format=%1").arg(int(c.outputRequest.format));
    parts << QString("cpu=%1").arg(c.cpu6309 ? "6309" : "6809");
    parts << QString("dialect=") + zasm::dialectName(c.dialect);
    for (const std::string& p : c.pragmaLists)
        parts << "pragma=" + QString::fromStdString(p);
    // The switch and the file name are separate: a bare -l gives "list=" with nothing after it,
    // while no -l at all gives no such word.
    if (c.listing)
        parts << "list=" + QString::fromStdString(c.listingFile);
    if (c.symbols)
        parts << "symbols";
    for (const std::string& f : c.includeFolders)
        parts << "include=" + QString::fromStdString(f);
    // Printed in stored order. The row for defines expects Level, H6309, DEBUG, so they must stay
    // in the order given and not be sorted by name.
    for (const auto& [name, value] : c.defines)
        parts << QString("define=%1=%2").arg(QString::fromStdString(name)).arg(value);
    return parts.join(' ');
}

// The parser takes the arguments alone, without a program name in front, as std::string and not
// QString.
std::vector<std::string> words(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

void LwasmCommandLineTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed check here makes Qt Test skip the test function, so no test runs without its
    // folder.
    QVERIFY(m_dir->isValid());
}

void LwasmCommandLineTest::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // OutputFormat: 0 DiskBasic, 2 Raw, 3 SRecord, 5 Os9Module.
    QTest::newRow("the default") << QStringList{"a.asm"}
                                 << "source=a.asm format=0 cpu=6809 dialect=zasm09";
    QTest::newRow("--compat") << QStringList{"--compat=lwasm", "a.asm"}
                              << "source=a.asm format=0 cpu=6809 dialect=lwasm";
    // The value may be the next word, and its case does not matter: "A09" is shown again as "a09".
    QTest::newRow("--compat as two words, any case")
        << QStringList{"--compat", "A09", "a.asm"} << "source=a.asm format=0 cpu=6809 dialect=a09";
    // A list is kept whole: "a,b" stays one entry and is not split by the parser. The made-up
    // names also pass without an error, because the parser does not judge them;
    // unknownPragmaIsAWarning() covers what happens to such names later.
    QTest::newRow("pragmas in each form, in order")
        << QStringList{"--pragma=a,b", "-p", "c", "-pd", "a.asm"}
        << "source=a.asm format=0 cpu=6809 dialect=zasm09 pragma=a,b pragma=c pragma=d";
    // The last processor switch wins: -9 then -3 ends as 6309.
    QTest::newRow("-3 and -9") << QStringList{"-9", "-3", "a.asm"}
                               << "source=a.asm format=0 cpu=6309 dialect=zasm09";
    QTest::newRow("--format=") << QStringList{"--format=srec", "a.asm"}
                               << "source=a.asm format=3 cpu=6809 dialect=zasm09";
    QTest::newRow("-f as two words")
        << QStringList{"-f", "os9", "a.asm"} << "source=a.asm format=5 cpu=6809 dialect=zasm09";
    QTest::newRow("-f glued, any case")
        << QStringList{"-fRAW", "a.asm"} << "source=a.asm format=2 cpu=6809 dialect=zasm09";
    // The last format switch wins here too: -r alone would give 2, and the -b after it brings back
    // 0.
    QTest::newRow("-r then -b") << QStringList{"-r", "-b", "a.asm"}
                                << "source=a.asm format=0 cpu=6809 dialect=zasm09";
    QTest::newRow("-oFILE and options after the source")
        << QStringList{"a.asm", "-oout.bin", "-r"}
        << "source=a.asm output=out.bin format=2 cpu=6809 dialect=zasm09";
    // Unlike -p, a bare -l needs no value, and it must leave the -s after it to be read as an
    // option of its own.
    QTest::newRow("-l alone and -s")
        << QStringList{"-l", "-s", "a.asm"}
        << "source=a.asm format=0 cpu=6809 dialect=zasm09 list= symbols";
    QTest::newRow("-lFILE") << QStringList{"-la.lst", "a.asm"}
                            << "source=a.asm format=0 cpu=6809 dialect=zasm09 list=a.lst";
    // The "=" belongs to the switch and not to the file name, so this row expects the same result
    // as -la.lst.
    QTest::newRow("-l=FILE") << QStringList{"-l=a.lst", "a.asm"}
                             << "source=a.asm format=0 cpu=6809 dialect=zasm09 list=a.lst";
    QTest::newRow("include folders in each form")
        << QStringList{"-I", "one", "-Itwo", "--includedir=three", "a.asm"}
        << "source=a.asm format=0 cpu=6809 dialect=zasm09 include=one include=two include=three";
    // A name without a value is defined as 1, as DEBUG shows.
    QTest::newRow("defines in each form")
        << QStringList{"-D", "Level=2", "-DH6309=1", "-DDEBUG", "a.asm"}
        << "source=a.asm format=0 cpu=6809 dialect=zasm09 define=Level=2 define=H6309=1 "
           "define=DEBUG=1";
}

void LwasmCommandLineTest::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const zasm::ParsedCommandLine parsed = zasm::parseCommandLine(words(arguments));
    // The error is compared before the summary, so that a refused line shows the parser's own
    // message and not a puzzling difference in the summary.
    QCOMPARE(QString::fromStdString(parsed.error), QString());
    QCOMPARE(summary(parsed.line), expected);
}

void LwasmCommandLineTest::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown dialect") << QStringList{"--compat=tasm", "a.asm"}
                                     << "unknown dialect 'tasm': use zasm09, lwasm, asm6809 or a09";
    QTest::newRow("a format not made here")
        << QStringList{"--format=ihex", "a.asm"} << "output format 'ihex' is not made here";
    // The switch stands last on purpose: there is no next word to take as its value.
    QTest::newRow("-p without its list") << QStringList{"a.asm", "-p"} << "'-p' needs a value";
}

void LwasmCommandLineTest::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const zasm::ParsedCommandLine parsed = zasm::parseCommandLine(words(arguments));
    // Only the start must match, so a message may go on, for example with a list of what is
    // allowed. An accepted line leaves the error empty and fails here.
    QVERIFY2(QString::fromStdString(parsed.error).startsWith(message), parsed.error.c_str());
}

// The command line real OS-9 builds give lwasm, with a module to make.
void LwasmCommandLineTest::anOs9BuildLineAsMakefilesGiveIt()
{
    QVERIFY(QDir(m_dir->path()).mkpath("defs"));
    QVERIFY(QDir(m_dir->path()).mkpath("src"));
    putFile(path("defs/os9.d"), "F$Exit equ $06\n");
    // The source leans on the options: os9.d lies in defs and not beside mod.asm, so it is found
    // through --includedir=defs; size is defined only inside the H6309 condition; f$exit matches
    // F$Exit only under nosymbolcase; and #Level takes its 2 from -DLevel=2.
    putFile(path("src/mod.asm"),
        " include os9.d\n"
        " if H6309\n"
        "size equ eom-start\n"
        " endc\n"
        "start mod size,name,$11,$81,entry,$100\n"
        "name fcs /Hi/\n"
        "entry lda 0,x\n"
        " leax name,pc\n"
        " ldb #Level\n"
        " os9 f$exit\n"
        " emod\n"
        "eom equ *\n");
    // A Makefile's LWASM variable names zasm09 --compat=lwasm; the rest of the line stays.
    const Run run = zasm({"--compat=lwasm", "--6309", "--format=os9",
        "--pragma=pcaspcr,nosymbolcase,condundefzero,undefextern,dollarnotlocal,noforwardrefmax",
        "--includedir=.", "--includedir=defs", "-DLevel=2", "-DH6309=1", "src/mod.asm",
        "-omodule"});
    QVERIFY2(run.exitCode == 0, run.err);
    QCOMPARE(run.err, QByteArray());
    const QByteArray module = fileBytes(path("module"));
    // 13 header bytes, 12 bytes of body and 3 of CRC make 28, or $1C. In the body compared next,
    // leax starts at $11 and ends at $14, so name at $0D is 7 bytes back: offset $F9.
    QCOMPARE(module.size(), 0x1c);
    // The body: name "Hi" (fcs), lda 0,x as LWASM makes it, leax name,pcr, ldb #2, F$Exit.
    QCOMPARE(module.mid(0x0d, 0x0c).toHex(), QByteArray("48e9a600308cf9c602103f06"));
}

// OS-9's own names hold '$' (F$Exit): for a module LWASM takes no such name for local.
void LwasmCommandLineTest::dollarNamesAreGlobalInAModule()
{
    // The blank line between F$X and its use is what matters: it ends the scope of local names, so
    // the use is resolved only if F$X is global.
    putFile(path("m.asm"),
        " mod eom,name,$11,$81,entry,0\n"
        "name fcs /A/\n"
        "F$X equ 6\n"
        "\n"
        "entry os9 F$X\n"
        " emod\n"
        "eom equ *\n");
    Run run = zasm({"--compat=lwasm", "-f", "os9", "m.asm", "-o", "m.mod"});
    QVERIFY2(run.exitCode == 0, run.err);
    // The header takes 13 bytes and the name one, so entry starts at $0E. No dollarnotlocal is
    // given: the os9 format alone makes the name global.
    QCOMPARE(fileBytes(path("m.mod")).mid(0x0e, 3).toHex(), QByteArray("103f06"));
    run = zasm({"--compat=lwasm", "-f", "raw", "m.asm", "-o", "m.bin"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("m.asm:5:11: error: undefined symbol 'F$X'"), run.err);
}

void LwasmCommandLineTest::helpNamesTheDialectOptions()
{
    const Run run = zasm({"--help"});
    QCOMPARE(run.exitCode, 0);
    // The option is passed as the failure message too, so a failing check names the text the help
    // lacks.
    for (const char* option : {"--compat=NAME", "-p, --pragma=LIST", "-f, --format=NAME",
             "--includedir=FOLDER", "-lFILE"})
        QVERIFY2(run.out.contains(option), option);
}

void LwasmCommandLineTest::unknownPragmaIsAWarning()
{
    putFile(path("a.asm"), " pragma nosuch\n nop\n");
    // One unknown name comes from the command line and one from the source, next to a known one,
    // pcaspcr, which must not be reported.
    const Run run = zasm({"--compat=lwasm", "-r", "-e", "-p", "nowhere,pcaspcr", "a.asm"});
    QCOMPARE(run.exitCode, 0);
    // The error file marks errors only.
    QVERIFY(!QFile::exists(path("Temp/errors.dat")));
    // The whole text is compared, so each warning must come exactly once. The one from the command
    // line has no place in a file and carries the program's name instead.
    QCOMPARE(run.err,
        QByteArray("zasm09: warning: unknown pragma 'nowhere' ignored\n"
                   "a.asm:1: warning: unknown pragma 'nosuch' ignored\n"));
    // Without -o the output takes its name from the source: a.asm gives a.bin. The byte is the
    // nop, so the warnings did not stop the output.
    QCOMPARE(fileBytes(path("a.bin")).toHex(), QByteArray("12"));
    // A processor named as a pragma is no unknown one.
    putFile(path("w.asm"), " ldw #1\n");
    const Run w = zasm({"-r", "--pragma=6309", "w.asm"});
    QVERIFY2(w.exitCode == 0, w.err);
    QCOMPARE(w.err, QByteArray());
    QCOMPARE(fileBytes(path("w.bin")).toHex(), QByteArray("10860001"));
}

void LwasmCommandLineTest::includesAreLookedForBesideTheFileThenInTheFoldersInOrder()
{
    for (const char* folder : {"src", "one", "two"})
        QVERIFY(QDir(m_dir->path()).mkpath(folder));
    // Each include adds one byte, so the output spells out which copy was taken for each name.
    // Copies that LWASM's order must pass over hold $E1 to $E3.
    putFile(path("src/main.asm"), " include beside.inc\n include both.inc\n include here.inc\n");
    putFile(path("src/beside.inc"), " fcb 1\n");
    putFile(path("one/beside.inc"), " fcb $e1\n");
    putFile(path("one/both.inc"), " fcb 2\n");
    putFile(path("two/both.inc"), " fcb $e2\n");
    // A file of the current folder comes after the include folders under LWASM's rules, and
    // before them under zasm09's.
    putFile(path("here.inc"), " fcb $e3\n");
    putFile(path("two/here.inc"), " fcb 3\n");
    Run run = zasm(
        {"--compat=lwasm", "-r", "-I", "one", "--includedir=two", "src/main.asm", "-o", "lw.bin"});
    QVERIFY2(run.exitCode == 0, run.err);
    // 01 is the file beside main.asm, 02 the copy in one, which is named before two, and 03 the
    // copy in two, taken ahead of the current folder's.
    QCOMPARE(fileBytes(path("lw.bin")).toHex(), QByteArray("010203"));
    run = zasm({"-r", "-I", "one", "-Itwo", "src/main.asm", "-o", "z.bin"});
    QVERIFY2(run.exitCode == 0, run.err);
    // Only the last byte differs from the LWASM run: here.inc of the current folder now comes
    // before the include folders.
    QCOMPARE(fileBytes(path("z.bin")).toHex(), QByteArray("0102e3"));
    // An empty include folder is the current one, not the root.
    for (const std::string& candidate : zasm::includeCandidates("src/main.asm", "x.inc", {""}))
        QVERIFY2(candidate != "/x.inc", candidate.c_str());
}

void LwasmCommandLineTest::includedFilesAreNamedInOneForm()
{
    QVERIFY(QDir(m_dir->path()).mkpath("defs"));
    // Two spellings of one file, each different from the plain defs/bad.inc expected in the
    // messages.
    putFile(path("main.asm"), " include ./defs/../defs/bad.inc\n include defs//bad.inc\n");
    putFile(path("defs/bad.inc"), " bogus\n");
    const Run run = zasm({"main.asm"});
    QCOMPARE(run.exitCode, 1);
    // Two matches are needed because the file is read at both includes and complains each time.
    // "defs//bad.inc" as typed would not match the text counted.
    QCOMPARE(run.err.count("defs/bad.inc:1: error: unknown instruction or directive 'bogus'"), 2);
}

void LwasmCommandLineTest::messagesGiveTheColumnAndTheDialect()
{
    // The first line fails only because the second, which was meant to define count, is not
    // understood. That gives two errors whose order can be checked.
    putFile(path("a.asm"), " lda #count\n defsym count\n");
    Run run = zasm({"--compat=lwasm", "a.asm"});
    QCOMPARE(run.exitCode, 1);
    // The unknown directive first: the undefined symbol follows from it.
    QVERIFY2(run.err.startsWith("a.asm:2:2: error: unknown instruction or directive 'defsym'\n"
                                "a.asm:1:7: error: undefined symbol 'count'\n"),
        run.err);
    // An expression at fault is pointed at, and text after one.
    putFile(path("c.asm"), " lda #1+)\n ldb #1)\n");
    // In "1+)" the expression itself breaks off, and the column is where it starts, 7. In "1)" the
    // expression is complete, and the column is that of the ')' left over, 8.
    run = zasm({"--compat=lwasm", "c.asm"});
    QVERIFY2(run.err.startsWith("c.asm:1:7: error: unexpected ')' in '1+)'\n"
                                "c.asm:2:8: error: unexpected ')' in '1)'\n"),
        run.err);
    // Under zasm09 the lines keep their form.
    run = zasm({"a.asm"});
    QVERIFY2(run.err.startsWith("a.asm:2: error: unknown instruction or directive 'defsym'\n"
                                "a.asm:1: error: undefined symbol 'count'\n"),
        run.err);
}

void LwasmCommandLineTest::listingShowsTheFormChosen()
{
    // Both fw and bk would fit a direct address, but fw is defined last, so its uses take the long
    // forms: B60004 and A6890004 against 9610 for bk. Since each address follows from the lengths
    // before it, one wrong choice shifts the lines below.
    putFile(path("a.asm"),
        " org $1000\nbk equ $10\n lda 0,x\n lda 00,x\n lda fw\n lda bk\n lda fw,x\nfw equ 4\n");
    const Run run = zasm({"--compat=lwasm", "a.asm", "-la.lst"});
    QVERIFY2(run.exitCode == 0, run.err);
    const QByteArray listing = fileBytes(path("a.lst"));
    // The lines are matched with their spacing, so these columns of the listing are fixed as well:
    // address, bytes, line number, source.
    for (const char* line : {"1000 A600            3   lda 0,x",
             "1002 A684            4   lda 00,x", "1004 B60004          5   lda fw",
             "1007 9610            6   lda bk", "1009 A6890004        7   lda fw,x"})
        QVERIFY2(listing.contains(line), listing.constData());
}

// This main gives the tests a QCoreApplication without needing a display. The .moc file has to be
// included because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(LwasmCommandLineTest)
#include "test_lwasmcommandline.moc"
