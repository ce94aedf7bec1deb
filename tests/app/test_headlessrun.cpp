// zephra --run: programs with known results, assembled by the bundled
// assembler through Build All and run in the simulator without a display;
// their results are computed here independently. The example project's
// programs are checked on the text screen.
#include "shippedfiles.h"
#include "testfiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// ZEPHRA_PROGRAM_DIR has to be a string literal set by the build, since it is joined to "/zephra"
// at compile time. The tests start that executable as a separate process.
const QString kProgram = QStringLiteral(ZEPHRA_PROGRAM_DIR "/zephra");

// A program folder with the bundled assembler and a project "Run" whose one
// component prog.asm is built into a multi-origin binary.
struct Home {
    // Must stay declared before project, whose initialiser calls dir.path(): members are
    // initialised in declaration order. The folder is deleted with the Home object, so a test has
    // to keep its Home until it has looked at the files the run left.
    QTemporaryDir dir;
    QString project = dir.path() + "/Run";

    // The text arguments go into the project file unescaped, so none of them may contain a double
    // quote. A test that needs another output name has to spell out the CPU and object type too,
    // as they come earlier in the list.
    explicit Home(const QByteArray& source, const QByteArray& cpu = "6809",
        const QByteArray& object = "multi-origin", const QByteArray& output = "prog.bin")
    {
        // mkpath also creates the missing Run folder above Temp, where the project file and the
        // source are written below.
        QDir().mkpath(project + "/Temp");
        QDir().mkpath(project + "/Files");
        copyZasm09(dir.path());
        putQuietSettings(dir.path());
        // With the defaults the component row reads
        // "asm","prog.asm","prog.bin","multi-origin","","binary","0","","6809","ZASM09". The
        // fields are told apart by position, so the empty ones have to stay.
        putFile(project + "/Run.zph",
            "imager_index\t\"0\"\r\n\r\n[projectfiles]\r\n\"asm\",\"prog.asm\",\"" + output +
                "\",\"" + object + "\",\"\",\"binary\",\"0\",\"\",\"" + cpu + "\",\"ZASM09\"\r\n");
        putFile(project + "/prog.asm", source);
    }
};

// An exitCode of -1 means that the program did not start or did not finish in time, and -2 that it
// crashed. Neither can be mistaken for the 0, 1 and 2 that the tests expect.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end and collects both output channels separately, so that a test can
// tell the report from the complaints on standard error.
Result run(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the two display variables, and with a platform plugin name that does not exist, a
    // run that tried to open a window system would fail here even on a desktop machine.
    // ZEPHRA_HOME goes too, so that a value from the tester's own shell cannot reach the program.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("ZEPHRA_HOME");
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    process.setProcessEnvironment(environment);
    process.start(kProgram, arguments);
    Result result;
    // This is false after 60 seconds and also when the program could not be started. The early
    // return gives the untouched Result, and the QProcess destructor kills a process that is still
    // running.
    if (!process.waitForFinished(60000))
        return result;
    // exitCode() means something only after a normal exit, so a crash is mapped to -2 before the
    // number is used.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The bytes of the "--dump" lines of a report.
QByteArray dumpedBytes(const QByteArray& out)
{
    // Looks for the heading that starts with "Memory $", skips the rest of that line and reads the
    // lines below it until one no longer has the form of an address, a colon and hex bytes. "0400:
    // 51" yields the single byte $51. Without a heading the result is empty, which then fails the
    // caller's comparison.
    QByteArray bytes;
    const qsizetype start = out.indexOf("Memory $");
    if (start < 0)
        return bytes;
    for (const QByteArray& line : out.mid(start).split('\n').mid(1)) {
        // The size is tested first because line[4] on a shorter line, such as the empty one after
        // the last line break, would be out of range.
        if (line.size() < 5 || line[4] != ':')
            break;
        // simplified() strips the blank after the colon and folds wider gaps into one, so the
        // split yields no empty pieces between the bytes. Text that is not hex would become 0, as
        // the success flag of toUInt is not asked for.
        for (const QByteArray& hex : line.mid(5).simplified().split(' '))
            bytes.append(char(hex.toUInt(nullptr, 16)));
    }
    return bytes;
}

QByteArray word(unsigned value)
{
    // High byte first, the order in which the 6809's STD stores a word: 1909 is $0775 and becomes
    // 07 75. Only the low 16 bits of the value survive.
    return QByteArray(1, char(value >> 8)) + char(value & 0xFF);
}

QByteArray fcb(const QByteArray& bytes)
{
    // Builds one assembler line with the bytes in decimal, the blanks in front keeping FCB out of
    // the label column. The cast to quint8 matters where char is signed: $F1 has to be written as
    // 241, not as -15. The first three bytes of kTable give "58,7,241".
    QByteArray line = "         FCB   ";
    for (qsizetype i = 0; i < bytes.size(); ++i)
        line += (i ? "," : "") + QByteArray::number(quint8(bytes[i]));
    return line + "\n";
}

// Eighteen different bytes, out of order, with values on both sides of $80. Their sum needs more
// than eight bits, and a signed comparison would sort them differently from an unsigned one, so
// carry and sign mistakes show in the results.
const QByteArray kTable = QByteArray::fromHex("3a07f1c4990012fe7e80455a03dd6b2111bc");

} // namespace

// Qt Test runs the private slots as tests and calls a slot with the suffix _data first, then the
// test once for each row that it added. The pairs are matched by name alone, so both have to be
// renamed together. The tests share no state: each run gets a program folder of its own.
class HeadlessRunTest : public QObject {
    Q_OBJECT
private slots:
    void knownResults_data();
    void knownResults();
    void stopsAndExitCodes_data();
    void stopsAndExitCodes();
    void refusedArguments_data();
    void refusedArguments();
    void aNumberWithALeadingZeroIsDecimalAndSaysSo_data();
    void aNumberWithALeadingZeroIsDecimalAndSaysSo();
    void anOutputInASubFolderIsRun();
    void exampleProjectShowsOnTheScreen();
};

// Each row pairs an assembler program that leaves its result at $2000 with the same result worked
// out in C++. The programs end in RTS, which the test expects to be reported as a return to BASIC.
void HeadlessRunTest::knownResults_data()
{
    QTest::addColumn<QByteArray>("cpu");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected"); // the 64 bytes at $2000

    {
        // The table adds up to 1909, or $0775. The program adds in B and carries into A through
        // ADCA #0, so a lost carry would leave $0075. The quint8 cast keeps bytes from $80 up from
        // being added as negative numbers.
        unsigned sum = 0;
        for (const char b : kTable)
            sum += quint8(b);
        QTest::newRow("sum of a table") << QByteArray("6809")
                                        << "         ORG   $1000\n"
                                           "START    LDX   #TABLE\n"
                                           "         LDD   #0\n"
                                           "LOOP     ADDB  ,X+\n"
                                           "         ADCA  #0\n"
                                           "         CMPX  #TEND\n"
                                           "         BLO   LOOP\n"
                                           "         STD   $2000\n"
                                           "         RTS\n"
                                           "TABLE\n" +
                fcb(kTable) +
                "TEND     EQU   *\n"
                "         END   START\n" << word(sum);
    }
    {
        // The value is held in a type wider than 16 bits, so each shift is masked with 0xFFFF. The
        // program needs no mask: LSLB and ROLA shift D left, the bit that falls out lands in the
        // carry, and BCC skips the two EORs that apply $10 and $21.
        unsigned crc = 0xFFFF; // CRC-16/CCITT, polynomial $1021
        for (const char b : kTable) {
            // The byte goes into the high half because bits are taken from the top. For the first
            // byte, $3A, $FFFF becomes $C5FF; its top bit is set, so one step gives $8BFE ^ $1021
            // = $9BDF.
            crc ^= unsigned(quint8(b)) << 8;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
        }
        QTest::newRow("crc-16 over a table") << QByteArray("6809")
                                             << "         ORG   $1000\n"
                                                "START    LDX   #TABLE\n"
                                                "         LDD   #$FFFF\n"
                                                "BYTE     EORA  ,X+\n"
                                                "         LDY   #8\n"
                                                "BIT      LSLB\n"
                                                "         ROLA\n"
                                                "         BCC   NEXT\n"
                                                "         EORA  #$10\n"
                                                "         EORB  #$21\n"
                                                "NEXT     LEAY  -1,Y\n"
                                                "         BNE   BIT\n"
                                                "         CMPX  #TEND\n"
                                                "         BNE   BYTE\n"
                                                "         STD   $2000\n"
                                                "         RTS\n"
                                                "TABLE\n" +
                fcb(kTable) +
                "TEND     EQU   *\n"
                "         END   START\n" << word(crc);
    }
    {
        // Compared as unsigned to match BLS in the program. With a signed char the default order
        // would put $80 and above in front of $00.
        QByteArray sorted = kTable;
        std::sort(
            sorted.begin(), sorted.end(), [](char a, char b) { return quint8(a) < quint8(b); });
        // The program copies the table to $2000 and sorts it there. The inner loop stops at
        // $2000+18-1 = $2011, the last element, because each step also reads the one after X. BLS
        // leaves equal neighbours alone; swapping them would set SWAPPED in every pass and the
        // sort would not end. A pass makes at most 17 swaps, so the INC of that byte cannot wrap
        // round to zero.
        QTest::newRow("bubble sort") << QByteArray("6809")
                                     << "         ORG   $1000\n"
                                        "START    LDX   #TABLE\n"
                                        "         LDU   #$2000\n"
                                        "COPY     LDA   ,X+\n"
                                        "         STA   ,U+\n"
                                        "         CMPX  #TEND\n"
                                        "         BLO   COPY\n"
                                        "PASS     CLR   SWAPPED\n"
                                        "         LDX   #$2000\n"
                                        "INNER    LDA   ,X\n"
                                        "         CMPA  1,X\n"
                                        "         BLS   KEEP\n"
                                        "         LDB   1,X\n"
                                        "         STB   ,X\n"
                                        "         STA   1,X\n"
                                        "         INC   SWAPPED\n"
                                        "KEEP     LEAX  1,X\n"
                                        "         CMPX  #$2000+TEND-TABLE-1\n"
                                        "         BLO   INNER\n"
                                        "         TST   SWAPPED\n"
                                        "         BNE   PASS\n"
                                        "         RTS\n"
                                        "SWAPPED  FCB   0\n"
                                        "TABLE\n" +
                fcb(kTable) +
                "TEND     EQU   *\n"
                "         END   START\n"
                                     << sorted;
    }
    {
        // 1234 steps of a four-digit BCD counter, then 9999 -> 0000 wrap checked by 8766 more.
        auto bcd = [](int n) {
            // Packs two decimal digits into each byte, so 1234 becomes $12 $34. The number has to
            // lie between 0 and 9999; a fifth digit would spill out of the high nibble.
            return QByteArray(1, char((n / 1000) << 4 | (n / 100 % 10))) +
                char((n / 10 % 10) << 4 | (n % 10));
        };
        // ADDA #1 is used because INCA would not set the carry that DAA and the later ADCA depend
        // on; the loads and stores between them leave it alone. The count after 1234 steps is
        // saved at $2002. The second call then reaches 0000 after 8766 steps and 0001 with the
        // last one, so the dump is 00 01 12 34. The program does not clear the counter, so the row
        // needs memory there to start at zero.
        QTest::newRow("bcd counter") << QByteArray("6809")
                                     << QByteArray("         ORG   $1000\n"
                                                   "START    LDX   #1234\n"
                                                   "         BSR   COUNT\n"
                                                   "         LDD   $2000\n"
                                                   "         STD   $2002\n"
                                                   "         LDX   #8767\n"
                                                   "         BSR   COUNT\n"
                                                   "         RTS\n"
                                                   "COUNT    LDA   $2001\n"
                                                   "         ADDA  #1\n"
                                                   "         DAA\n"
                                                   "         STA   $2001\n"
                                                   "         LDA   $2000\n"
                                                   "         ADCA  #0\n"
                                                   "         DAA\n"
                                                   "         STA   $2000\n"
                                                   "         LEAX  -1,X\n"
                                                   "         BNE   COUNT\n"
                                                   "         RTS\n"
                                                   "         END   START\n")
                                     << bcd((1234 + 8767) % 10000) + bcd(1234);
    }
    {
        // Squares by MUL and a 6309 division in native mode.
        QByteArray squares;
        // Sixteen words, the last of them 15 * 15 = 225, stored as 00 E1. They take 32 bytes from
        // $2004 on.
        for (int n = 0; n < 16; ++n)
            squares += word(unsigned(n * n));
        // DIVD leaves the remainder in A and the quotient in B, so 1000 / 7 is stored as 06 8E,
        // which is 6 and 142. The two zero bytes expected next are $2002 and $2003, which the
        // program does not write. A is saved round MUL because the product replaces both A and B.
        // LDMD #0 leaves native mode again before the return.
        QTest::newRow("6309 squares and division")
            << QByteArray("6309")
            << QByteArray("         ORG   $1000\n"
                          "START    LDMD  #1\n"
                          "         LDX   #$2004\n"
                          "         CLRA\n"
                          "SQUARE   PSHS  A\n"
                          "         TFR   A,B\n"
                          "         MUL\n"
                          "         STD   ,X++\n"
                          "         PULS  A\n"
                          "         INCA\n"
                          "         CMPA  #16\n"
                          "         BLO   SQUARE\n"
                          "         LDD   #1000\n"
                          "         DIVD  #7\n"
                          "         STD   $2000\n"
                          "         LDMD  #0\n"
                          "         RTS\n"
                          "         END   START\n")
            << QByteArray(1, char(1000 % 7)) + char(1000 / 7) + QByteArray(2, 0) + squares;
    }
}

// Builds and runs the row's program, then compares memory with the expected bytes. The exit code
// and the stop reason are checked first, so that a failed build or a runaway program is reported
// as such, with the program's own output, and not as a wrong dump.
void HeadlessRunTest::knownResults()
{
    QFETCH(QByteArray, cpu);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    Home home(source, cpu);
    // The dump is as long as the expected value, so the length follows the row: "$2000:2" for the
    // sum and "$2000:36" for the squares.
    const Result result = run({"--run", home.project + "/Run.zph", "--home", home.dir.path(),
        "--dump", QStringLiteral("$2000:%1").arg(expected.size())});
    QVERIFY2(result.exitCode == 0, result.out + result.err);
    QVERIFY2(result.out.contains("Stopped: returned to BASIC"), result.out);
    // Compared as hex so that a failure prints readable bytes. A dump that is too short or too
    // long fails as well.
    QCOMPARE(dumpedBytes(result.out).toHex(' '), expected.toHex(' '));
}

// The rows show how the exit codes divide: 0 when the program ended by itself with SWI or RTS, 1
// when the simulator had to stop it, and 2 when there was nothing to run because of an assembler
// error or a bad argument. Rows with an empty stop text test the exit code alone.
void HeadlessRunTest::stopsAndExitCodes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stop");

    // Ends right after the label, so a row's first instruction lands at $3F00. The addresses in
    // the expected texts follow from this: LDA #5 takes two bytes, which puts the SWI at $3F02.
    const QByteArray head = "         ORG   $3F00\nSTART    ";
    QTest::newRow("swi") << head + "LDA #5\n         SWI\n         END START\n"
                         << QStringList() << 0 << QByteArray("Stopped: SWI at $3F02");
    // BRA takes three cycles, so a thousand rounds hit the limit of 3000 exactly and both numbers
    // in the message are the same.
    QTest::newRow("cycle limit") << head + "BRA START\n         END START\n"
                                 << QStringList{"--cycles", "3000"} << 1
                                 << QByteArray(
                                        "Stopped: cycle limit of 3000 reached after 3000 cycles");
    QTest::newRow("unknown rom routine")
        << head + "JSR $A027\n         END START\n"
        << QStringList() << 1
        << QByteArray("Stopped: call into the ROM at $A027, which the simulator does not provide");
    // $01 is not a documented 6809 instruction, so it is laid down as a data byte. On a 6309 it is
    // the opcode of OIM, so the row needs the default CPU.
    QTest::newRow("illegal instruction")
        << head + "FCB $01\n         END START\n"
        << QStringList() << 1 << QByteArray("Stopped: illegal instruction $01 at $3F00");
    // Clears the screen, then prints a string, the number in D and the character in A. The string
    // routine steps X before it reads, hence TEXT-1, and stops at the zero byte. The blanks at the
    // end of the expected text show that the rest of the line was cleared.
    QTest::newRow("rom routines print") << head +
            "JSR $A928\n         LDX #TEXT-1\n"
            "         JSR $B99C\n         LDD #1234\n"
            "         JSR $BDCC\n         LDA #'!'\n"
            "         JSR [$A002]\n         RTS\n"
            "TEXT     FCC /HI /\n         FCB 0\n"
            "         END START\n" << QStringList{"--screen"}
                                        << 0 << QByteArray("Screen:\nHI 1234!       ");
    // The routine behind $A000 returns with the zero flag set while no key is waiting, so BEQ goes
    // on polling until the Q arrives. Its code, $51, is then read back from $0400.
    QTest::newRow("keys typed") << head +
            "JSR [$A000]\n         BEQ START\n"
            "         STA $0400\n         RTS\n         END START\n"
                                << QStringList{"--keys", "Q", "--dump", "$0400:1"} << 0
                                << QByteArray("0400: 51");
    // A program scanning the keyboard matrix itself: column 1 low until A's row reads low.
    QTest::newRow("keys typed reach a matrix scan")
        << head +
            "LDB #$FD\n         STB $FF02\nWAIT     LDA $FF00\n         BITA #1\n"
            "         BNE WAIT\n         STA $0400\n         RTS\n         END START\n"
        << QStringList{"--keys", "A", "--dump", "$0400:1"} << 0 << QByteArray("0400: FE");
    // One STD puts both characters side by side. The low four bits light the quarters of a cell:
    // $8F lights all four and gives the full block, $8C the upper two and gives the upper half
    // block. The escapes stand for UTF-8 bytes in the literal, so the report has to be UTF-8 as
    // well.
    QTest::newRow("semigraphics on the screen")
        << head + "LDD #$8F8C\n         STD $0400\n         RTS\n         END START\n"
        << QStringList{"--screen"} << 0 << QByteArray("Screen:\n\u2588\u2580 ");
    // The writes to $FFC3 and $FFC5 set bits by their address alone, so what A holds does not
    // matter there. Only the $F8 written to $FF22 counts as a value. The display start is not
    // moved, hence the $0400 in the message.
    QTest::newRow("a graphics mode is named, not dumped as text")
        << head +
            "STA $FFC3\n         STA $FFC5\n         LDA #$F8\n         STA $FF22\n"
            "         RTS\n         END START\n"
        << QStringList{"--screen"} << 0
        << QByteArray("Screen: PMODE 4, 256 x 192 in 2 colours, at $0400 (not shown as text)");
    // Build All completes with the errors marked; the output is not run.
    QTest::newRow("assembler errors")
        << head + "BOGUS\n         END START\n"
        << QStringList() << 2 << QByteArray("error: unknown instruction");
    // The source assembles without errors, so exit code 2 can only come from the component name,
    // which the project does not have.
    QTest::newRow("no such component")
        << head + "RTS\n         END START\n"
        << QStringList{"--component", "other.asm"} << 2 << QByteArray();
    // The argument has an address but no colon and length.
    QTest::newRow("bad dump") << head + "RTS\n         END START\n"
                              << QStringList{"--dump", "$0400"} << 2 << QByteArray();
}

// Only standard output is searched for the expected text; standard error appears in the failure
// message to show why a run went wrong.
void HeadlessRunTest::stopsAndExitCodes()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, extra);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stop);
    Home home(source);
    const Result result =
        run(QStringList{"--run", home.project + "/Run.zph", "--home", home.dir.path()} + extra);
    QVERIFY2(result.exitCode == exitCode, result.out + result.err);
    QVERIFY2(result.out.contains(stop), result.out);
}

// Arguments that make no run: each is named on standard error, with exit
// code 2, before anything is built.
void HeadlessRunTest::refusedArguments_data()
{
    // The last address dumped is start + length - 1. For 65535:2 that is 65536, one past $FFFF.
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("dump past $FFFF")
        << QStringList{"--dump", "65535:2"}
        << QByteArray("zephra: --dump '65535:2' runs past $FFFF, where the memory ends\n");
    // A length of 65536 fits only from $0000. From $0001 the last address would be 65536, so the
    // start has to count as well as the length.
    QTest::newRow("dump of all 64 KB from $0001")
        << QStringList{"--dump", "$0001:65536"} << QByteArray("runs past $FFFF");
    // The option has no value only because the test puts the extra arguments at the very end; an
    // argument after it could be taken for its value.
    QTest::newRow("keys without a value")
        << QStringList{"--keys"} << QByteArray("zephra: --keys needs a value\n");
    QTest::newRow("cycles without a value")
        << QStringList{"--cycles"} << QByteArray("zephra: --cycles needs a value\n");
    QTest::newRow("unknown argument")
        << QStringList{"--bogus"} << QByteArray("zephra: unknown argument '--bogus'\n");
}

// The source is a valid program, so the refusal can only be due to the argument. The missing
// "BUILD" in standard output shows that it came before Build All had started.
void HeadlessRunTest::refusedArguments()
{
    QFETCH(QStringList, extra);
    QFETCH(QByteArray, message);
    Home home("         ORG   $3F00\nSTART    RTS\n         END START\n");
    const Result result =
        run(QStringList{"--run", home.project + "/Run.zph", "--home", home.dir.path()} + extra);
    QVERIFY2(result.exitCode == 2, result.out + result.err);
    QVERIFY2(result.err.contains(message), result.err);
    QVERIFY2(!result.out.contains("BUILD"), result.out);
}

// "0400" is the decimal 400: it runs as asked, and standard error says how hex is written;
// the hex forms say nothing.
void HeadlessRunTest::aNumberWithALeadingZeroIsDecimalAndSaysSo_data()
{
    // 0400 read as decimal is 400, or $0190, so that dump starts at 0190. The other three
    // spellings all mean 1024 and have to start at 0400.
    QTest::addColumn<QString>("dump");
    QTest::addColumn<QByteArray>("warning");
    QTest::addColumn<QByteArray>("firstDumpLine");
    QTest::newRow("a leading zero")
        << "0400:2"
        << QByteArray("zephra: --dump: '0400' is the decimal number 400 ($0190); write $0400 or "
                      "0400h for hex\n")
        << QByteArray("0190:");
    QTest::newRow("dollar hex") << "$0400:2" << QByteArray() << QByteArray("0400:");
    QTest::newRow("h hex") << "0400h:2" << QByteArray() << QByteArray("0400:");
    QTest::newRow("plain decimal") << "1024:2" << QByteArray() << QByteArray("0400:");
}

void HeadlessRunTest::aNumberWithALeadingZeroIsDecimalAndSaysSo()
{
    QFETCH(QString, dump);
    QFETCH(QByteArray, warning);
    QFETCH(QByteArray, firstDumpLine);
    Home home("         ORG   $3F00\nSTART    RTS\n         END START\n");
    const Result result =
        run({"--run", home.project + "/Run.zph", "--home", home.dir.path(), "--dump", dump});
    QVERIFY2(result.exitCode == 0, result.out + result.err);
    // A warning has to be the first thing on standard error. For the other rows only its wording
    // is ruled out, so unrelated messages there do not fail the test.
    if (warning.isEmpty())
        QVERIFY2(!result.err.contains("decimal number"), result.err);
    else
        QVERIFY2(result.err.startsWith(warning), result.err);
    // The line break in front ties the address to the start of a line, so the same digits inside
    // other text, such as a heading, do not count.
    QVERIFY2(result.out.contains("\n" + firstDumpLine), result.out);
}

// An output name with a folder written the Windows way is built into that
// folder of Files and run from there.
void HeadlessRunTest::anOutputInASubFolderIsRun()
{
    // The C++ escape puts a single backslash into the project file. Home creates Files but not
    // Files/bin, so the build has to make that folder itself.
    Home home("         ORG   $3F00\nSTART    LDA #5\n         SWI\n         END START\n", "6809",
        "multi-origin", "bin\\prog.bin");
    const Result result = run({"--run", home.project + "/Run.zph", "--home", home.dir.path()});
    QVERIFY2(result.exitCode == 0, result.out + result.err);
    QVERIFY2(result.out.contains("Stopped: SWI at $3F02"), result.out);
    // Looked up with a forward slash, so a file in Files whose own name contained the backslash
    // would not pass.
    QVERIFY(QFile::exists(home.project + "/Files/bin/prog.bin"));
}

// Checks two components of one project copy by what they leave on the 32-column text screen: hello
// through the --screen report and bars through a dump of screen memory.
void HeadlessRunTest::exampleProjectShowsOnTheScreen()
{
    // Searched for in PATH. Without the tool the test is skipped and not failed, as it is not part
    // of the program.
    const QString imgtool = QStandardPaths::findExecutable("imgtool");
    if (imgtool.isEmpty())
        QSKIP(
            "imgtool (mame-tools) is not installed: the example project puts its files on a disk");
    // A plain folder is used here because Home would write its own one-component project.
    QTemporaryDir home;
    const QString project = copyExample(home.path());
    copyZasm09(home.path());
    putQuietSettings(home.path(), imgtool);

    // hello waits for a key, then returns to BASIC.
    Result hello = run({"--run", project + "/Example.zph", "--home", home.path(), "--component",
        "hello.asm", "--keys", " ", "--screen"});
    QVERIFY2(hello.exitCode == 0, hello.out + hello.err);
    // The 8 is the length of "Screen:\n", so index 0 is the top row of the screen. value() gives
    // an empty array for a row that is not there, which fails the comparison where operator[]
    // would be out of range.
    const QList<QByteArray> screen = hello.out.mid(hello.out.indexOf("Screen:\n") + 8).split('\n');
    QCOMPARE(screen.value(7), QByteArray("       HELLO FROM ZEPHRA!       "));
    QCOMPARE(screen.value(9), QByteArray("         PRESS ANY KEY          "));
    // The top row has to be 32 blanks, so nothing from before the program may be left on it.
    QCOMPARE(screen.value(0), QByteArray(32, ' '));

    // bars: without a key it waits on until the cycle limit, the bars drawn.
    Result bars = run({"--run", project + "/Example.zph", "--home", home.path(), "--component",
        "bars.asm", "--cycles", "200000", "--dump", "$0400:512"});
    // Exit code 1 is the right outcome here, since the cycle limit ends a program that is still
    // waiting.
    QCOMPARE(bars.exitCode, 1);
    QVERIFY2(bars.out.contains("cycle limit of 200000 reached"), bars.out);
    // The low four bits are set in each, so these are solid cells, and the steps of $10 run
    // through the eight colours.
    const QByteArray colours = QByteArray::fromHex("8f9fafbfcfdfefff");
    QByteArray expected;
    // Eight colours of four cells fill a row of 32, and 16 rows make 512 bytes, the length asked
    // for with --dump. Changing one of these numbers means changing the other.
    for (int row = 0; row < 16; ++row)
        for (const char colour : colours)
            expected += QByteArray(4, colour);
    QCOMPARE(dumpedBytes(bars.out).toHex(), expected.toHex());
}

// Creates a QCoreApplication, so the test itself needs no display either. The moc output has to be
// included after the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(HeadlessRunTest)
#include "test_headlessrun.moc"
