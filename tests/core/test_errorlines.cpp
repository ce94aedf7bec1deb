/*
 * Checks how an assembler's errors become marks on source lines, by two ways: an error file of
 * line numbers, and console output matched against a pattern with named groups. Both hand their
 * finds to a callback and count lines from 0, so a printed 12 arrives as 11. The helpers linesOf()
 * and scan() collect these finds into lists that the tests compare with their tables. Further
 * tests check that a file named in an error is followed only inside the project folder, and that
 * the patterns of the bundled assembler profiles fit their assemblers' messages.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include <core/build/assemblerprofiles.h>
#include <core/build/errorfile.h>
#include <core/build/erroroutputscanner.h>
#include <core/build/includedfile.h>
#include <core/text/keyvaluetokens.h>

using Lines = QList<uint32_t>;
// Lets the test tables hold Lines, as Qt Test keeps its cells by meta type. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Lines)

namespace {

Lines linesOf(const QByteArray& bytes)
{
    QBuffer buffer;
    // Set before open(), because QBuffer does not accept new data while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Lines lines;
    readErrorLines(buffer, [&](uint32_t line) { lines << line; });
    return lines;
}

// What a scan found: the component's own lines, and "file:line" of each hit
// in another file.
struct Found {
    // Counted from 0 over the whole output. This list, lines and messages run in step: the same
    // index in each means the same hit.
    QList<int> outputLines;
    Lines lines;
    QStringList messages;
    QStringList elsewhere;
};

// Feeds the chunks in the given order, so a test decides where the output is cut. The source is
// the file name of the component whose lines are wanted.
Found scan(const QString& pattern, const QString& source, const QList<QByteArray>& chunks)
{
    ErrorOutputScanner scanner(pattern, source);
    Found found;
    const auto hit = [&](const ErrorOutputScanner::Hit& h) {
        // An empty otherFile means the hit belongs to the component, or that the pattern names no
        // file at all.
        if (!h.otherFile.isEmpty()) {
            found.elsewhere << h.otherFile + ':' + QString::number(h.line);
            return;
        }
        found.outputLines << h.outputLine;
        found.lines << h.line;
        found.messages << h.message;
    };
    for (const QByteArray& chunk : chunks)
        scanner.feed(chunk, hit);
    // The output may end without a line end, as in the row with split chunks; its last line is
    // counted only once the scanner knows that nothing follows.
    scanner.finish(hit);
    return found;
}

// The console form of the bundled assembler: "file:line: error: message".
const QString kConsolePattern =
    QStringLiteral(R"(^(?<file>[^:]+):(?<line>\d+): error: (?<message>.*)$)");

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name, or once if there is
// none.
class ErrorLinesTest : public QObject {
    Q_OBJECT
private slots:
    void errorFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("expected");
        // The text after a number does not matter: 12 gives 11 and 30 gives 29.
        QTest::newRow("number and message, then number alone, CR LF")
            << QByteArray("12: undefined symbol\r\n30\r\n") << Lines{11, 29};
        QTest::newRow("the same with bare LF")
            << QByteArray("12: undefined symbol\n30\n") << Lines{11, 29};
        // The 6 is not reported, since the letter ends the whole reading and not just its line.
        QTest::newRow("a line starting with a letter ends the reading")
            << QByteArray("4\n5\nerror here\n6\n") << Lines{3, 4};
        QTest::newRow("leading separators and empty lines are passed over")
            << QByteArray(" \t,;:7\n\n\r\n  8,x\n") << Lines{6, 7};
        // Zero must not be lowered by one: in an unsigned number that would wrap round to
        // 4294967295.
        QTest::newRow("zero marks the first line like one") << QByteArray("0\n1\n") << Lines{0, 0};
        // The underscore is skipped, so this is 1000 and marks 999.
        QTest::newRow("underscores between digits") << QByteArray("1_000: big\n") << Lines{999};
        // The largest value of 32 bits; less one it is 4294967294.
        QTest::newRow("the largest number still marks")
            << QByteArray("4294967295\n2\n") << Lines{4294967294u, 1};
        // One more than 32 bits can hold. The 5 after it is lost as well, unlike in scanned
        // output, where such a line is merely passed over.
        QTest::newRow("a number above it ends the reading")
            << QByteArray("3\n4294967296\n5\n") << Lines{2};
        // The length 8 is given because the text would otherwise end at its first NUL. The literal
        // is cut before the 3, or the digit would join the octal escape. The second NUL ends the
        // 2, and the 9 behind it is the rest of that line.
        QTest::newRow("NUL is a separator") << QByteArray("\0\0"
                                                          "3\n2\0"
                                                          "9\n",
                                                   8)
                                            << Lines{2, 1};
        QTest::newRow("last line without line end") << QByteArray("9") << Lines{8};
        // A line gives at most one number: 15 on the first line is ignored, 16 on the next gives
        // 15.
        QTest::newRow("text glued to the number is the rest of its line")
            << QByteArray("14abc 15\n16\n") << Lines{13, 15};
        // The first byte is neither digit nor separator, so reading ends there and the 12 is not
        // reached.
        QTest::newRow("binary garbage marks nothing")
            << QByteArray("\x89PNG\r\n\x1a\n12") << Lines{};
        QTest::newRow("empty") << QByteArray() << Lines{};
    }
    void errorFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, expected);
        QCOMPARE(linesOf(bytes), expected);
    }

    // A number split across the pieces the file is read in stays one number.
    void errorFileLargerThanOnePiece()
    {
        // 65534 blanks put the digits 1 and 2 at the end of the first 65536 bytes, and 3 and 4 in
        // the next piece.
        QByteArray bytes(64 * 1024 - 2, ' ');
        bytes += "1234\n";
        QCOMPARE(linesOf(bytes), Lines{1233});
    }

    // Reading can be ended between pieces: a huge error file need not be read whole.
    void errorFileReadingEndsWhenPollAsks()
    {
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += "1\n";
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        int lines = 0;
        int polls = 0;
        // The poll answers no the first time and yes the second, so one piece is read. At two
        // bytes a line, 65536 bytes give 32768 lines; the test depends on that piece size.
        readErrorLines(
            buffer, [&](uint32_t) { ++lines; }, [&] { return ++polls > 1; });
        QCOMPARE(lines, 64 * 1024 / 2);
    }

    void errorFileOnDisk()
    {
        QTemporaryDir dir;
        const QString path = errorFilePath(dir.path(), QLatin1Char('/'));
        QCOMPARE(path, dir.path() + "/Temp/errors.dat");
        Lines lines;
        const auto mark = [&](uint32_t line) { lines << line; };
        // A missing file is no error to the caller: the callback is simply not called.
        readErrorFile(path, mark); // no Temp folder at all
        QVERIFY(lines.isEmpty());
        QVERIFY(QDir(dir.path()).mkdir("Temp"));
        putFile(path, "3\n");
        readErrorFile(path, mark);
        QCOMPARE(lines, Lines{2});
        // The separator passed in joins the parts, whatever the platform's own is.
        QCOMPARE(errorFilePath("C:\\Work\\Demo", QLatin1Char('\\')),
            QStringLiteral("C:\\Work\\Demo\\Temp\\errors.dat"));
    }

    // A pipe under the error file's name would never end: it is not read.
    void errorFileThatIsAPipeIsNotRead()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Temp"));
        const QString path = dir.path() + "/Temp/errors.dat";
        // The exit code is checked because a pipe that was never made would leave the list empty
        // too, and the test would prove nothing.
        QCOMPARE(QProcess::execute("mkfifo", {path}), 0);
        Lines lines;
        readErrorFile(path, [&](uint32_t line) { lines << line; });
        QVERIFY(lines.isEmpty());
    }

    void outputPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<int>>("outputLines");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QStringList>("elsewhere");
        QTest::newRow("console errors of the component")
            << kConsolePattern
            << QList<QByteArray>{"assembling\nhello.asm:12: error: bad operand\n"
                                 "hello.asm:3: error: undefined symbol\n"}
            << QList<int>{1, 2} << Lines{11, 2} << QStringList();
        // sub/HELLO.ASM counts as hello.asm: neither folder nor case matters in recognising the
        // component. The other two names are kept with their folders, just as printed.
        QTest::newRow("errors in another file are not the component's but name it")
            << kConsolePattern
            << QList<QByteArray>{"macros.inc:4: error: x\nsub/HELLO.ASM:5: error: y\n"
                                 "lib/io.inc:1: error: z\n"}
            << QList<int>{1} << Lines{4} << QStringList{"macros.inc:3", "lib/io.inc:0"};
        QTest::newRow("a line split across chunks, CR LF split too")
            << kConsolePattern
            << QList<QByteArray>{"ok\r", "\nhello.a", "sm:7: error: z\r", "\nhello.asm:8: error: w"}
            << QList<int>{1, 2} << Lines{6, 7} << QStringList();
        QTest::newRow("bare CR ends a line")
            << kConsolePattern << QList<QByteArray>{"a\rhello.asm:2: error: q\r"} << QList<int>{1}
            << Lines{1} << QStringList();
        // Without a file group there is nothing to tell files apart, so each match goes to the
        // component. As in the error file, 0 marks the first line.
        QTest::newRow("no file group marks every match")
            << QStringLiteral(R"(^line (?<line>\d+):)")
            << QList<QByteArray>{"line 10: oops\nline x: no\nline 0: first\n"} << QList<int>{0, 2}
            << Lines{9, 0} << QStringList();
        QTest::newRow("a number beyond the largest is passed over")
            << QStringLiteral(R"(^(?<line>\d+)$)") << QList<QByteArray>{"99999999999\n4\n"}
            << QList<int>{1} << Lines{3} << QStringList();
    }
    void outputPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<int>, outputLines);
        QFETCH(Lines, lines);
        QFETCH(QStringList, elsewhere);
        const Found found = scan(pattern, QStringLiteral("hello.asm"), chunks);
        QCOMPARE(found.outputLines, outputLines);
        QCOMPARE(found.lines, lines);
        QCOMPARE(found.elsewhere, elsewhere);
    }

    void outputPatternMessage()
    {
        const Found found =
            scan(kConsolePattern, "hello.asm", {"hello.asm:12: error: bad operand\n"});
        // The message is the text of its named group alone, without the file, the number or the
        // line end.
        QCOMPARE(found.messages, QStringList{"bad operand"});
    }

    // An assembler's output is single-byte text, as the program's own files
    // are: a byte from 0x80 up is one character, not a broken UTF-8 sequence,
    // so a component named with such bytes is found and a message keeps them.
    void highBytesAreSingleByteCharacters_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("in the message") << QByteArray("caf\xe9.asm:3: error: \xe9t\xe9 inconnu\n")
                                        << Lines{2} << QByteArray("\xe9t\xe9 inconnu");
        // The component is named with byte E9 and the output has C9, its capital in Latin-1, so
        // ignoring case has to work beyond ASCII. In the message, C3 A9 must not melt into one
        // character.
        QTest::newRow("bytes that would be UTF-8 stay two characters")
            << QByteArray("CAF\xc9.ASM:9: error: \xc3\xa9\n") << Lines{8} << QByteArray("\xc3\xa9");
        QTest::newRow("another file's name differs in its high byte")
            << QByteArray("caf\xe8.asm:3: error: x\n") << Lines{} << QByteArray();
    }
    void highBytesAreSingleByteCharacters()
    {
        QFETCH(QByteArray, output);
        QFETCH(Lines, lines);
        QFETCH(QByteArray, message);
        // The name is decoded with the program's own function, as a plain literal would be read as
        // UTF-8 and not match.
        const Found found = scan(kConsolePattern, textFromFileBytes("caf\xe9.asm"), {output});
        QCOMPARE(found.lines, lines);
        // Compared as bytes again, so a character altered on the way in would show. Where no hit
        // is expected, there is no message to compare.
        if (!lines.isEmpty())
            QCOMPARE(fileBytesOfText(found.messages.value(0)), message);
    }

    // An error line may lead to the file it names only inside the project
    // folder: the project's sources decide what the assembler prints.
    void includedFileStaysInTheProject_data()
    {
        // An @ stands for the project folder, whose path is known only once the temporary folder
        // exists.
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("expected"); // below the project folder; empty: refused
        QTest::newRow("beside the component") << "coco.inc"
                                              << "coco.inc";
        QTest::newRow("in a sub-folder") << "sub/io.inc"
                                         << "sub/io.inc";
        QTest::newRow("written with backslashes") << "sub\\io.inc"
                                                  << "sub/io.inc";
        // The result is the tidied path, with the step through sub and back removed.
        QTest::newRow("a way round that stays inside") << "sub/../coco.inc"
                                                       << "coco.inc";
        QTest::newRow("not there yet: opening it will say so") << "gone.inc"
                                                               << "gone.inc";
        QTest::newRow("absolute, inside") << "@/sub/io.inc"
                                          << "sub/io.inc";
        QTest::newRow("up and out") << "../secret.inc"
                                    << "";
        QTest::newRow("absolute, outside") << "@/../secret.inc"
                                           << "";
        // The link itself lies in the project; its target is what counts.
        QTest::newRow("a link leading out") << "out.inc"
                                            << "";
        QTest::newRow("through a linked folder") << "linked/secret.inc"
                                                 << "";
        QTest::newRow("the folder itself") << "."
                                           << "";
        QTest::newRow("nothing named") << ""
                                       << "";
    }
    void includedFileStaysInTheProject()
    {
        QFETCH(QString, named);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // One level below the temporary folder, so that there is an outside where secret.inc
        // really exists. A refusal then comes from the place of the file and not from its absence.
        const QString project = dir.filePath("Demo");
        QVERIFY(QDir().mkpath(project + "/sub"));
        putFile(project + "/coco.inc", "x\n");
        putFile(project + "/sub/io.inc", "x\n");
        putFile(dir.filePath("secret.inc"), "secret\n");
        QVERIFY(QFile::link(dir.filePath("secret.inc"), project + "/out.inc"));
        // Points at the project's parent, which makes linked/secret.inc an existing file reached
        // by a path that looks inside.
        QVERIFY(QFile::link(dir.path(), project + "/linked"));
        named.replace('@', project);
        QCOMPARE(includedFilePath(named, project),
            expected.isEmpty() ? QString() : project + '/' + expected);
    }

    void unusablePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("faulty");
        // No pattern at all means that no scan is wanted, so the scanner is inactive without
        // reporting a fault.
        QTest::newRow("empty: nothing scanned, no fault") << QString() << false;
        QTest::newRow("not a regular expression") << QStringLiteral("(?<line>\\d+") << true;
        // A valid expression, but its group has no name, so there is nothing to take the line
        // number from.
        QTest::newRow("no line group") << QStringLiteral("error: (\\d+)") << true;
    }
    void unusablePatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, faulty);
        ErrorOutputScanner scanner(pattern, "a.asm");
        QVERIFY(!scanner.isActive());
        QCOMPARE(!scanner.fault().isEmpty(), faulty);
        int hits = 0;
        // An inactive scanner may still be fed; it just finds nothing.
        scanner.feed("12\n", [&](const ErrorOutputScanner::Hit&) { ++hits; });
        QCOMPARE(hits, 0);
    }

    // Output without line ends is not held whole; the line after it still matches.
    void overlongLineIsPassedOver()
    {
        const QByteArray garbage(ErrorOutputScanner::kLongestLine + 10, 'x');
        const Found found = scan(QStringLiteral(R"((?<line>\d+))"), "a.asm",
            {garbage.left(100), "12" + garbage.mid(100), "\n7\n"});
        QCOMPARE(found.lines, Lines{6});
        QCOMPARE(found.outputLines, QList<int>{1});
    }

    // The patterns of the profiles that come with the program find the errors their
    // assemblers print, and nothing else.
    void shippedProfilePatterns_data()
    {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("elsewhere");
        QTest::newRow("zasm09: file and line")
            << "ZASM09" << QByteArray("hello.asm:12: error: bad operand\n") << Lines{11}
            << QStringList{"bad operand"} << QStringList();
        // The column 5 must end up neither in the line number nor in the message.
        QTest::newRow("zasm09: file, line and column")
            << "ZASM09"
            << QByteArray("hello.asm:3:5: error: unknown instruction or directive 'macro'\n")
            << Lines{2} << QStringList{"unknown instruction or directive 'macro'"} << QStringList();
        // The line has the same shape as an error and differs only in the word warning.
        QTest::newRow("zasm09: a warning marks nothing")
            << "ZASM09" << QByteArray("hello.asm:4: warning: unknown pragma 'x' ignored\n")
            << Lines{} << QStringList() << QStringList();
        QTest::newRow("zasm09: an included file with a column")
            << "ZASM09" << QByteArray("defs/os9.d:7:2: error: x\n") << Lines{} << QStringList()
            << QStringList{"defs/os9.d:6"};
        // LWASM prints the source line after each error. The echoed "(12)" looks like a line
        // number but must not become a third hit.
        QTest::newRow("lwasm: the error and the line it echoes")
            << "LWASM"
            << QByteArray("hello.asm(12) : ERROR : Bad operand\n lda ,,x\n"
                          "hello.asm(30) : ERROR : Undefined symbol\n bra nowhere (12)\n")
            << Lines{11, 29} << QStringList{"Bad operand", "Undefined symbol"} << QStringList();
        QTest::newRow("lwasm: an included file")
            << "LWASM" << QByteArray("defs/os9.d(4) : ERROR : Bad opcode\n xyz\n") << Lines{}
            << QStringList() << QStringList{"defs/os9.d:3"};
    }
    void shippedProfilePatterns()
    {
        QFETCH(QString, assembler);
        QFETCH(QByteArray, output);
        QFETCH(Lines, lines);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, elsewhere);
        RecordingHost host;
        AssemblerProfiles profiles;
        // The profiles are read from the program's own folder, whose path the build supplies as a
        // macro, so a change to a bundled pattern is tested here.
        profiles.addAssemblers(QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers"), host);
        const int slot = profiles.find(assembler);
        QVERIFY(slot > 0);
        const QString pattern = profiles.slot(slot).asm_error_pattern;
        // An empty pattern is no fault to the scanner and finds nothing, so without this check the
        // row for warnings would pass with no pattern at all.
        QVERIFY(!pattern.isEmpty());
        const Found found = scan(pattern, QStringLiteral("hello.asm"), {output});
        QCOMPARE(found.lines, lines);
        QCOMPARE(found.messages, messages);
        QCOMPARE(found.elsewhere, elsewhere);
    }
};

QTEST_GUILESS_MAIN(ErrorLinesTest)
#include "test_errorlines.moc"
