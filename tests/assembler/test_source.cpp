// Reading a source: expressions, symbols and passes, directives, conditionals and includes.
#include "assembletext.h"

#include <QTest>

// Feeds short sources to the assembler and checks either the bytes or the exact error messages.
// Expressions, whole programs and faults are table tests, so a new case normally needs just one
// more row. The remaining tests look at what a single row cannot show: which main-file line an
// error in an included file counts for, recovery after an error, and the number of passes that
// forward references need. Sources and include files are passed in as text.
class SourceTest : public QObject {
    Q_OBJECT

private slots:
    void expressions_data();
    void expressions();
    void malformedExpressions_data();
    void malformedExpressions();
    void programs_data();
    void programs();
    void faults_data();
    void faults();
    void errorsInAnIncludedFileCountForTheIncludeLine();
    void everyErrorOfARunIsReported();
    void forwardReferencesSettle();
};

// Each expression is evaluated as the operand of an fdb at $1000, with the symbol ten equal to 10.
// The expected value is therefore the 16-bit word written, not the wider value the evaluation may
// have had.
void SourceTest::expressions_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<int>("value");
    QTest::newRow("product before sum") << QByteArray("1+2*3") << 7;
    QTest::newRow("parentheses") << QByteArray("(1+2)*3") << 9;
    // The sum is formed first: (2+3)<<1 is 10, while 2+(3<<1) would be 8.
    QTest::newRow("shift below sum") << QByteArray("2+3<<1") << 10;
    QTest::newRow("and before or") << QByteArray("1|2&3") << 3;
    // 3&1 is 1 and 6^1 is 7. Working from left to right would give (6^3)&1, which is 1.
    QTest::newRow("xor between and and or") << QByteArray("6^3&1") << 7;
    // A % where an operand is expected starts a binary number, here 16|1. After an operand, as in
    // 10%3 below, it is the remainder.
    QTest::newRow("hex and binary") << QByteArray("$10|%0001") << 17;
    QTest::newRow("0x hex and 0b binary") << QByteArray("0x10+0b101") << 21;
    QTest::newRow("complement") << QByteArray("~0&$ffff") << 0xFFFF;
    QTest::newRow("negative wraps to 16 bits") << QByteArray("-1") << 0xFFFF;
    QTest::newRow("right shift") << QByteArray("$80>>3") << 16;
    QTest::newRow("remainder") << QByteArray("10%3") << 1;
    QTest::newRow("division truncates") << QByteArray("7/2") << 3;
    // A character needs no closing quote, so the +1 is still read as an operator: $41+1.
    QTest::newRow("character") << QByteArray("'A+1") << 0x42;
    QTest::newRow("quoted character") << QByteArray("'A'") << 0x41;
    QTest::newRow("location counter") << QByteArray("*") << 0x1000;
    // The first star stands where an operand is expected and is the location counter $1000. The
    // second follows an operand and multiplies.
    QTest::newRow("location counter times two") << QByteArray("**2") << 0x2000;
    QTest::newRow("unary minus binds tighter") << QByteArray("-2*-3") << 6;
    QTest::newRow("symbol") << QByteArray("ten*ten") << 100;
    // Counterpart to the refused nesting of 100000 in the malformed expressions: the depth limit
    // must leave room for 50 levels.
    QTest::newRow("deep but reasonable nesting")
        << QByteArray(50, '(') + "1" + QByteArray(50, ')') << 1;
    // The lowest 64-bit value divided by -1 does not fit; it wraps instead of stopping the run.
    QTest::newRow("overflowing quotient") << QByteArray("(-$80000000*$80000000*2/-1)&$ffff") << 0;
}

void SourceTest::expressions()
{
    QFETCH(QByteArray, expression);
    QFETCH(int, value);
    // The equ and the org come first so that ten and * have known values when fdb evaluates the
    // expression.
    const Assembled a = assembleText("ten equ 10\n org $1000\n fdb " + expression + "\n");
    QCOMPARE(a.errors, QStringList());
    // The value is padded to four hex digits because fdb writes two bytes, high byte first: 7
    // becomes 0007, or the bytes 00 07.
    QCOMPARE(a.bytes.toHex(),
        QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(4, '0')).toHex());
}

void SourceTest::malformedExpressions_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("open parenthesis") << QByteArray("(1+2") << "')' expected";
    QTest::newRow("division by zero") << QByteArray("1/0") << "division by zero";
    QTest::newRow("dangling operator") << QByteArray("1+") << "expression expected";
    QTest::newRow("letters after digits") << QByteArray("12ab") << "malformed number";
    QTest::newRow("hex prefix without digits") << QByteArray("$") << "digits expected";
    // Nine hex digits starting with 1 need 33 bits, one more than a number may have.
    QTest::newRow("number beyond 32 bits") << QByteArray("$123456789") << "number too large";
    QTest::newRow("text after the expression") << QByteArray("1)") << "unexpected ')'";
    // Such input must end in one ordinary message, however deep it goes.
    QTest::newRow("thousands of parentheses")
        << QByteArray(100000, '(') + "1" + QByteArray(100000, ')') << "nested too deeply";
    // Unary signs run into the same limit as parentheses, although they need no closing partner.
    QTest::newRow("thousands of signs") << QByteArray(100000, '-') + "1"
                                        << "nested too deeply";
}

void SourceTest::malformedExpressions()
{
    QFETCH(QByteArray, expression);
    QFETCH(QString, message);
    const Assembled a = assembleText(" fdb " + expression + "\n");
    // Exactly one message is expected, with no follow-up errors from the rest of the line. This
    // check also protects the call of first() below, which needs a list that is not empty.
    QCOMPARE(a.errors.size(), 1);
    QVERIFY2(a.errors.first().contains(message), qPrintable(a.errors.first()));
}

void SourceTest::programs_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("include"); // the text of inc/part.asm
    // Lets a row give its source and bytes as plain literals. Without a fourth argument the
    // include text is empty, and the test then provides no include file.
    auto program = [](const char* name, const char* source, const char* hex, const char* inc = "") {
        QTest::newRow(name) << QByteArray(source) << QByteArray::fromHex(hex) << QByteArray(inc);
    };
    program(
        "comment lines and comments", "* a comment\n; another\n nop ; after\n nop after", "1212");
    // The colon makes the indented c a label. Its branch ends at address 4 and goes back to 0,
    // hence the offset $FC, or -4.
    program("labels with and without colons", "a: nop\nb nop\n  c: bra a", "121220fc");
    // A symbol made with set can change, and each use sees the value current at that line: 1, then
    // 2, and k becomes 2*2.
    program("equ and set", "v set 1\n fcb v\nv set v+1\n fcb v\nk equ v*2\n fcb k", "010204");
    program("= is equ", "k = 7\n fcb k", "07");
    // Both .x labels can exist because they belong to one and two respectively. The first branch
    // skips nothing and the second skips one nop, which gives the offsets 0 and 1.
    program("local labels belong to the label before them",
        "one bra .x\n.x nop\ntwo bra .x\n nop\n.x nop", "20001220011212");
    program("at-sign locals", "one bra @x\n@x nop", "200012");
    // The operand's value is not known when the line is first read, yet the result uses the
    // two-byte direct form once later turns out to be $20.
    program("forward reference in the direct page", " lda later\nlater equ $20", "9620");
    program("forward reference outside the direct page", " org $1000\n jmp later\nlater nop",
        "7e100312");
    // With the direct page set to $0e, the full address $0e10 shortens to the same two bytes as
    // the explicit <$10.
    program("setdp", " setdp $0e\n org $0e00\n lda $0e10\n lda <$10", "96109610");
    program("fcb fdb with symbols and characters", " fcb 1,$ff,-1,'a\n fdb $1234,-2",
        "01ffff6112"
        "34fffe");
    // The semicolon between the quotes is text, byte 3b, and does not start a comment.
    program("fcc with any delimiter and blanks inside", " fcc /HI THERE/\n fcc \"A;B\"",
        "4849205448455245413b42");
    // K is $4b, and with bit 7 set it is $cb.
    program("fcs sets bit 7 of the last character", " fcs /OK/", "4fcb");
    program("fcn ends with a zero", " fcn 'ab'", "616200");
    program("fzb", " fzb 3\n fcb 1", "00000001");
    program("rmb leaves a gap", " org 0\n fcb 1\n rmb 2\n fcb 2", "01000002");
    program("if else endif",
        " if 1\n fcb 1\n else\n fcb 2\n endif\n if 0\n fcb 3\n else\n fcb 4\n endif", "0104");
    // In a skipped branch the inner if must still be counted. Otherwise its else would be taken
    // for the outer one and the wrong bytes would appear.
    program("nested conditionals",
        " if 0\n if 1\n fcb 1\n else\n fcb 2\n endif\n else\n fcb 3\n endif", "03");
    program("ifdef and ifndef",
        "k equ 1\n ifdef k\n fcb 1\n endif\n ifndef k\n fcb 2\n endif\n ifndef q\n fcb 3\n endif",
        "0103");
    program("labels in a skipped branch are not defined",
        " if 0\nk equ 1\n endif\n ifdef k\n fcb 1\n endif\n fcb 2", "02");
    program("end stops the source", " fcb 1\n end\n fcb 2", "01");
    program("include", " fcb 1\n include inc/part.asm\n fcb 3", "010203", " fcb 2\n");
    program("include in quotes", " include \"inc/part.asm\"", "02", " fcb 2\n");
    program("include with a Windows path", " include inc\\part.asm", "02", " fcb 2\n");
    // The same file as in the include rows, but its text is copied as raw bytes, including the
    // blank at the start and the line feed at the end.
    program("includebin", " includebin inc/part.asm", "2066636220320a", " fcb 2\n");
    program("os9 system call", " os9 $09", "103f09");
    // The label gets $20, the address after the org has taken effect, and not $10, where the line
    // began.
    program("a label on org names the new origin", " org $10\nhere org $20\n fdb here", "0020");
    // The k after \xBF is no hex digit, so the escape ends there and the label is just k.
    program("a byte order mark before the first line", "\xEF\xBB\xBFk equ 5\n fcb k", "05");
    program("symbols are case-sensitive, mnemonics are not", "k equ 1\nK equ 2\n FCB k,K", "0102");
    // CR LF counts as one line end, while two CRs in a row enclose an empty line.
    program("lines ending in CR alone, as the CoCo writes them, CR LF or LF",
        " fcb 1\r fcb 2\r\n fcb 3\r\r fcb 4", "01020304");
}

void SourceTest::programs()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, include);
    QMap<QString, QByteArray> files;
    // An empty include text means the row needs no include file, so none is registered.
    if (!include.isEmpty())
        files["inc/part.asm"] = include;
    const Assembled a = assembleText(source + "\n", false, files);
    QCOMPARE(a.errors, QStringList());
    QCOMPARE(a.bytes.toHex(' '), bytes.toHex(' '));
}

// The expected text is the complete message with file name and line, so a change of wording in the
// assembler has to be repeated here.
void SourceTest::faults_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("error");
    QTest::newRow("undefined symbol")
        << QByteArray(" nop\n lda nowhere") << "main.asm:2: undefined symbol 'nowhere'";
    QTest::newRow("lines ending in CR alone are counted")
        << QByteArray(" nop\r\r lda nowhere") << "main.asm:3: undefined symbol 'nowhere'";
    QTest::newRow("label defined twice")
        << QByteArray("a nop\na nop") << "main.asm:2: symbol 'a' is already defined (line 1)";
    QTest::newRow("equ cannot be set later")
        << QByteArray("a equ 1\na set 2") << "main.asm:2: symbol 'a' is already defined (line 1)";
    QTest::newRow("equ without label") << QByteArray(" equ 1") << "main.asm:1: 'equ' needs a label";
    QTest::newRow("if without endif")
        << QByteArray(" nop\n if 1\n nop") << "main.asm:2: 'if' without 'endif'";
    QTest::newRow("else without if") << QByteArray(" else") << "main.asm:1: 'else' without 'if'";
    QTest::newRow("endif without if") << QByteArray(" endif") << "main.asm:1: 'endif' without 'if'";
    QTest::newRow("missing include") << QByteArray(" include nothere.asm")
                                     << "main.asm:1: cannot read the include file 'nothere.asm'";
    // There is no separate test for recursion: the nesting limit of 16 stops it, and one message
    // is reported for the line in the main file.
    QTest::newRow("include of itself")
        << QByteArray(" include main.asm")
        << "main.asm:1: includes nested more than 16 deep (does a file include itself?)";
    QTest::newRow("byte out of range")
        << QByteArray(" fcb 256") << "main.asm:1: value 256 does not fit in a byte";
    QTest::newRow("origin out of range")
        << QByteArray(" org $10000") << "main.asm:1: origin 65536 is outside $0000-$FFFF";
    QTest::newRow("fcc without closing delimiter")
        << QByteArray(" fcc /abc") << "main.asm:1: text without its closing '/'";
    QTest::newRow("bytes glued after the text")
        << QByteArray(" fcc /abc/,13") << "main.asm:1: unexpected ',13' after the text";
    QTest::newRow("invalid label")
        << QByteArray("1abc nop") << "main.asm:1: '1abc' is no valid label";
    QTest::newRow("program past $FFFF")
        << QByteArray(" org $ffff\n fcb 1,2") << "main.asm:0: the program runs past $FFFF";
    QTest::newRow("mod without emod")
        << QByteArray(" mod 0,0,0,0") << "main.asm:1: 'mod' without 'emod'";
    // A mod with four operands writes a 9-byte header. With one byte of name and three of CRC the
    // module has 13 bytes, not the 20 it claims. The message appears at emod, where the real size
    // is known.
    QTest::newRow("module size unlike the module")
        << QByteArray(" mod 20,name,$11,$81\nname fcs /M/\n emod")
        << "main.asm:3: the module's size is 20 in its header ('mod' line 1) but 13 bytes up to "
           "the end of its CRC";
    QTest::newRow("emod without mod") << QByteArray(" emod") << "main.asm:1: 'emod' without 'mod'";
}

void SourceTest::faults()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, error);
    const Assembled a = assembleText(source + "\n");
    // Comparing the whole list also demands that the error is reported once, no matter how many
    // passes the assembler makes.
    QCOMPARE(a.errors, QStringList{error});
}

void SourceTest::errorsInAnIncludedFileCountForTheIncludeLine()
{
    const QMap<QString, QByteArray> files{
        {"inc/a.asm", " nop\n include b.asm\n"}, {"inc/b.asm", " nop\n nop\n lda #bad\n"}};
    const Assembled a = assembleText(" nop\n nop\n include inc/a.asm\n", false, files);
    QCOMPARE(a.errors, QStringList{"inc/b.asm:3: undefined symbol 'bad'"});
    QCOMPARE(a.mainLines, QList<int>{3});
}

// Three different faults, a value out of range, an unknown instruction and a bad index register,
// each cost just their own line, and the assembler carries on behind them.
void SourceTest::everyErrorOfARunIsReported()
{
    const Assembled a = assembleText(" nop\n lda #300\n nop\n bogus\n nop\n lda ,q\n");
    QCOMPARE(a.mainLines, (QList<int>{2, 4, 6}));
}

// A chain of forward branches, where the last one is out of reach and its growth pushes each
// one before it out of reach in turn, still settles; every branch then reaches its target.
void SourceTest::forwardReferencesSettle()
{
    constexpr int kGap = 107; // puts the last branch one byte out of reach
    QByteArray source = " org $1000\n";
    // While all branches are two bytes long, branch i ends at 2i+2 and its target lies at 123+3i,
    // an offset of 121+i. Branch 7 needs 128, one more than a short branch reaches. When it grows
    // by a byte, branch 6 goes from 127 to 128 and must grow too, and so on down to branch 0.
    for (int i = 0; i < 8; ++i)
        source += " bra l" + QByteArray::number(i) + "\n";
    source += " rmb " + QByteArray::number(kGap) + "\n";
    for (int i = 0; i < 8; ++i)
        source += "l" + QByteArray::number(i) + " nop\n nop\n nop\n";
    const Assembled a = assembleText(source);
    QCOMPARE(a.errors, QStringList());
    QVERIFY(a.passes > 3);
    // After all eight branches have grown to three bytes, the first target lies 24+107 = 131 bytes
    // behind the origin.
    const int firstTarget = 8 * 3 + kGap;
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(quint8(a.bytes[i * 3]), quint8(0x16));
        // $16 is the long branch with a 16-bit offset, high byte first, counted from the end of
        // the instruction. In the settled program each offset is 128, as the targets are three
        // bytes apart, just like the branches. The offsets are positive, so no sign extension is
        // needed.
        const int offset = quint8(a.bytes[i * 3 + 1]) << 8 | quint8(a.bytes[i * 3 + 2]);
        QCOMPARE(i * 3 + 3 + offset, firstTarget + 3 * i);
    }
}

QTEST_APPLESS_MAIN(SourceTest)
#include "test_source.moc"
