// Expressions and operand fields by each dialect's rules: numbers, operators and their
// precedence, comparisons, the location counter, blanks, and the hints zasm09 gives for what
// another dialect reads.
#include "assembletext.h"
#include <assembler/expression.h>
#include <assembler/operandtext.h>
#include <assembler/sourceline.h>

#include <QTest>

#include <map>
#include <string>

// Runs tables of 6809 source text through the assembler at three depths: the expression evaluator
// alone, the cutting of operand fields and lists, and whole sources assembled to bytes or error
// messages. Qt Test calls a slot once for each row its _data partner added, and QFETCH picks the
// columns by name, so column names and types must agree within a pair. The evaluator tests take
// their symbols from TableContext, while the source tests go through assembleIn(). The dialect
// travels through the tables as a column of its own, which is why the enum is made known to Qt's
// metatype system first.
Q_DECLARE_METATYPE(zasm::Dialect)

namespace {

// A few symbols and the location counter at $1000.
class TableContext final : public zasm::SymbolContext {
public:
    // The dialect belongs to the base class, so it is assigned in the body; a derived class cannot
    // name it in its initializer list. evaluateExpression() gets no dialect argument from these
    // tests, so this field is what selects the rules for a row.
    explicit TableContext(zasm::Dialect d) { dialect = d; }
    // Unknown names give a default Lookup, known ones their value with the flag set to true. The
    // map is keyed by std::string with the default ordering, which cannot search by string_view,
    // hence the temporary string.
    Lookup lookupSymbol(std::string_view name) override
    {
        const auto found = m_symbols.find(std::string(name));
        if (found == m_symbols.end())
            return {};
        return {found->second, true};
    }
    int64_t locationCounter() const override { return 0x1000; }

private:
    // The names are picked to collide with number and counter syntax: "@loop" starts like LWASM's
    // octal @17, and "." is 3 here while the location counter is $1000. A result of 3 or $1000
    // thus tells which meaning a dialect gave the dot.
    std::map<std::string, int64_t> m_symbols = {{"ten", 10}, {"@loop", 7}, {".", 3}};
};

constexpr zasm::Dialect kZasm09 = zasm::Dialect::Zasm09;
constexpr zasm::Dialect kLwasm = zasm::Dialect::Lwasm;
constexpr zasm::Dialect kAsm6809 = zasm::Dialect::Asm6809;
constexpr zasm::Dialect kA09 = zasm::Dialect::A09;

} // namespace

// Qt Test finds the tests through the private slots, runs them in the order declared here and
// treats a slot ending in _data as the table for the slot without that ending. A new pair has to
// keep this naming, or its rows are not used.
class ExpressionsTest : public QObject {
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void refused_data();
    void refused();
    void lines_data();
    void lines();
    void refusedLines_data();
    void refusedLines();
    void hints_data();
    void hints();
    void operandFields_data();
    void operandFields();
    void operandParts_data();
    void operandParts();
};

void ExpressionsTest::values_data()
{
    QTest::addColumn<zasm::Dialect>("dialect");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<qlonglong>("value");
    // Takes the expected value as qlonglong, the exact type of the column; QFETCH checks the
    // stored type by name.
    auto row = [](const char* name, zasm::Dialect d, const char* text, qlonglong value) {
        QTest::newRow(name) << d << QByteArray(text) << value;
    };
    // zasm09 keeps its own meanings.
    row("zasm09: & binds tighter than |", kZasm09, "8|6&3", 10);
    row("zasm09: ^ binds tighter than |", kZasm09, "2^3&1", 3);
    row("zasm09: 0b binary", kZasm09, "0b101", 5);
    row("zasm09: '.' alone is a name", kZasm09, ".", 3);
    row("zasm09: 'c' character", kZasm09, "'A'+1", 0x42);
    // LWASM's numbers.
    row("lwasm: $ hex", kLwasm, "$1F", 31);
    row("lwasm: 0x hex", kLwasm, "0x1f", 31);
    row("lwasm: h suffix hex", kLwasm, "0FFh", 255);
    row("lwasm: H suffix hex", kLwasm, "0ffH", 255);
    // The B is a digit here because the h comes last: $1B is 27. Read as a binary suffix it would
    // end the number before the h.
    row("lwasm: B before the h suffix is a hex digit", kLwasm, "1Bh", 27);
    // The trailing h outranks the 0b prefix: this is $B1, 177. Without the h, as in 0b101 further
    // down, the prefix makes it binary.
    row("lwasm: 0B1h is hex, not binary", kLwasm, "0B1h", 0xB1);
    row("lwasm: & decimal", kLwasm, "&10", 10);
    row("lwasm: @ octal", kLwasm, "@17", 15);
    row("lwasm: q suffix octal", kLwasm, "17q", 15);
    row("lwasm: o suffix octal", kLwasm, "17O", 15);
    row("lwasm: % binary", kLwasm, "%101", 5);
    row("lwasm: b suffix binary", kLwasm, "101b", 5);
    row("lwasm: B suffix binary", kLwasm, "10B", 2);
    row("lwasm: plain decimal", kLwasm, "1234", 1234);
    row("lwasm: zasm09's 0b binary still reads", kLwasm, "0b101", 5);
    row("lwasm: 'c one byte", kLwasm, "'A", 0x41);
    row("lwasm: 'c' one byte", kLwasm, "'A'+1", 0x42);
    // The two characters form one 16-bit value with the first in the high byte: $41 * 256 + $42 =
    // $4142. The closing quote is optional, and the next row shows that it is consumed when
    // present, since "+1" is still read after it.
    row("lwasm: \"cc two bytes", kLwasm, "\"AB", 0x4142);
    row("lwasm: \"cc\" two bytes", kLwasm, "\"AB\"+1", 0x4143);
    row("lwasm: @loop stays a name", kLwasm, "@loop", 7);
    // LWASM's operators.
    row("lwasm: ^ unary is the complement", kLwasm, "^0&$ff", 0xFF);
    row("lwasm: ~ unary is the complement", kLwasm, "~1&$ff", 0xFE);
    row("lwasm: + unary", kLwasm, "+5", 5);
    // Equal levels read from the left give 8|6 = 14, then 14&3 = 2. The same text is 10 in zasm09,
    // where 6&3 = 2 is taken first and then 8|2.
    row("lwasm: & | on one level, from the left", kLwasm, "8|6&3", 2);
    row("lwasm: ^ & on one level, from the left", kLwasm, "2^3&1", 1);
    row("lwasm: ! is bitwise or", kLwasm, "1!2", 3);
    row("lwasm: \\ divides", kLwasm, "7\\2", 3);
    row("lwasm: % modulus", kLwasm, "7%3", 1);
    row("lwasm: product before sum", kLwasm, "1+2*3", 7);
    // The sum comes first, 3&2 = 2; with & first it would be 1+2 = 3.
    row("lwasm: sum before bitwise", kLwasm, "1+2&2", 2);
    row("lwasm: && true", kLwasm, "1&&2", 1);
    // From the left, 1||0 is 1 and 1&&0 is 0. If && bound tighter, as in C, the answer would be 1.
    row("lwasm: && || on one level, from the left", kLwasm, "1||0&&0", 0);
    row("lwasm: bitwise before &&", kLwasm, "2&&1&2", 0);
    row("lwasm: shifts kept", kLwasm, "2+3<<1", 10);
    // The context also holds a symbol "." worth 3, so $1002 shows that LWASM's location counter
    // wins over a symbol of that name.
    row("lwasm: '.' is the location counter", kLwasm, ".+2", 0x1002);
    row("lwasm: '*' is the location counter", kLwasm, "*+2", 0x1002);
    // a09's and asm6809's comparisons.
    row("a09: < true", kA09, "1<2", 1);
    row("a09: < false", kA09, "2<1", 0);
    row("a09: <=", kA09, "2<=2", 1);
    row("a09: >", kA09, "3>2", 1);
    row("a09: >=", kA09, "2>=3", 0);
    row("a09: ==", kA09, "ten==10", 1);
    row("a09: !=", kA09, "2!=2", 0);
    // An unsigned comparison would see -1 as the largest value and give 0.
    row("a09: comparisons are signed", kA09, "-1<0", 1);
    row("a09: sums before comparisons", kA09, "1+1==2", 1);
    // The shift comes first: 4<5 is 1. Comparing first would give 1<<1, which is 2.
    row("a09: shifts before comparisons", kA09, "1<<2<5", 1);
    row("a09: comparisons before &", kA09, "3&2==2", 1);
    row("a09: && || below comparisons", kA09, "1<2&&3>4||2==2", 1);
    row("a09: blanks inside parentheses", kA09, "( 1 + 2 )*3", 9);
    row("a09: '.' is the location counter", kA09, ".", 0x1000);
    row("asm6809: comparison", kAsm6809, "ten>=10", 1);
    row("asm6809: blanks inside nested parentheses", kAsm6809, "((ten - 2) / 2)", 4);
}

// The error is compared first, because a failed QCOMPARE leaves the function and the message says
// more than a wrong number. The length check then makes sure that nothing was left unread: "1<2"
// stopped after the 1 would otherwise pass for a plain 1.
void ExpressionsTest::values()
{
    QFETCH(zasm::Dialect, dialect);
    QFETCH(QByteArray, expression);
    QFETCH(qlonglong, value);
    TableContext context(dialect);
    size_t used = 0;
    const zasm::ExpressionResult r =
        zasm::evaluateExpression(expression.toStdString(), context, &used);
    QCOMPARE(QString::fromStdString(r.error), QString());
    QCOMPARE(used, size_t(expression.size()));
    QVERIFY(r.known);
    // The cast gives both sides the same type, which QCOMPARE requires; int64_t may be a different
    // type from qlonglong although it has the same size.
    QCOMPARE(qlonglong(r.value), value);
}

void ExpressionsTest::refused_data()
{
    QTest::addColumn<zasm::Dialect>("dialect");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("used"); // how far it read, when it read without a fault
    // A row with an error passes 0 for the length, and refused() does not look at it. The error
    // goes in as a C string, which QTestData stores as a QString, matching the column.
    auto row = [](const char* name, zasm::Dialect d, const char* text, const char* error,
                   int used) { QTest::newRow(name) << d << QByteArray(text) << error << used; };
    row("lwasm: B suffix after a 2", kLwasm, "12B", "malformed number", 0);
    row("lwasm: 9 is no octal digit", kLwasm, "19q", "malformed number", 0);
    row("lwasm: hex digits without the h", kLwasm, "0FF", "malformed number", 0);
    row("lwasm: 8 after @ octal", kLwasm, "@18", "malformed number", 0);
    row("lwasm: \" with one character", kLwasm, "\"A", "two characters expected after \"", 0);
    // Not an error for the evaluator: it reads the 1, stops at the < and reports one character
    // used. What the rest means is left to the caller, which is how the "unexpected '<2'" messages
    // in hints_data() come about.
    row("lwasm: no comparisons", kLwasm, "1<2", "", 1);
    row("zasm09: no comparisons", kZasm09, "1<2", "", 1);
    row("zasm09: no && either", kZasm09, "1&&2", "unexpected '&'", 0);
    row("zasm09: no blanks in parentheses", kZasm09, "(1 + 2)", "')' expected", 0);
    // Contrasts with the a09 row "( 1 + 2 )*3" in values_data(): only the open parenthesis lets
    // blanks through, so here just the first character is read.
    row("a09: blank ends the expression outside parentheses", kA09, "1 + 2", "", 1);
    row("a09: < alone is no operand", kA09, "<2", "unexpected '<'", 0);
}

void ExpressionsTest::refused()
{
    QFETCH(zasm::Dialect, dialect);
    QFETCH(QByteArray, expression);
    QFETCH(QString, error);
    QFETCH(int, used);
    TableContext context(dialect);
    size_t consumed = 0;
    const zasm::ExpressionResult r =
        zasm::evaluateExpression(expression.toStdString(), context, &consumed);
    QCOMPARE(QString::fromStdString(r.error), error);
    // An empty error means the evaluator stopped without a fault, and only then does the length
    // say where it stopped.
    if (error.isEmpty())
        QCOMPARE(int(consumed), used);
}

void ExpressionsTest::lines_data()
{
    QTest::addColumn<zasm::Dialect>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("pragmas");
    QTest::addColumn<QByteArray>("bytes");
    // Expected bytes are written as hex text and decoded here, so that the column holds the raw
    // bytes the assembler should produce.
    auto row = [](const char* name, zasm::Dialect d, const char* source, const char* hex,
                   const char* pragmas = "") {
        QTest::newRow(name) << d << QByteArray(source) << QByteArray(pragmas)
                            << QByteArray::fromHex(hex);
    };
    const zasm::Dialect all[] = {kZasm09, kLwasm, kAsm6809, kA09};
    // These rows must give the same bytes in all four dialects. The dialect's name goes in front
    // of each row name to keep the names distinct.
    for (const zasm::Dialect d : all) {
        const std::string name = zasm::dialectName(d);
        // Returns a temporary string whose c_str() is valid until the end of the row() call; that
        // is long enough, as newRow() keeps its own copy of the name.
        auto named = [&](const char* what) { return (name + ": " + what); };
        row(named("'A' before a ; comment").c_str(), d, " lda #'A' ; comment\n", "8641");
        row(named("'A' before a bare comment").c_str(), d, " lda #'A' comment\n", "8641");
        row(named("'A' then a comma in a list").c_str(), d, " fcb 'A',1,'B'\n", "410142");
        // The first blank after the quote is the character, $20, and the second one ends the
        // operand.
        row(named("a blank as 'c'").c_str(), d, " lda #'  ; a blank\n", "8620");
        row(named("fcc with quotes").c_str(), d, " fcc 'a b' ; text\n", "612062");
        row(named("fcc with slashes").c_str(), d, " fcc /A'B/\n", "412742");
        row(named("forcing prefix <").c_str(), d, " lda <$20\n", "9620");
        // Value $20 would fit the one-byte direct address of the row above, so the three-byte
        // extended form $B6 $00 $20 proves that the prefix was obeyed.
        row(named("forcing prefix >").c_str(), d, " lda >$20\n", "b60020");
    }
    // The dot label sits on the second nop, at offset 1, and the branch ends at offset 4, so the
    // displacement is 1 - 4 = -3, $FD. Read as the location counter, the dot would give $FE, as in
    // the LWASM row further down.
    row("zasm09: a label called '.' still names its line", kZasm09, "start nop\n. nop\n bra .\n",
        "121220fd");
    row("lwasm: numbers in a list", kLwasm, " fcb 0FFh,@17,&10,%101,101b,17q\n", "ff0f0a05050f");
    row("lwasm: \"cc before a comment", kLwasm, " ldd #\"AB ; two bytes\n", "cc4142");
    row("lwasm: \"cc\" in a list", kLwasm, " fdb \"AB\",\"CD\n", "41424344");
    row("lwasm: \"cc then more in a list", kLwasm, " fdb \"AB,1\n", "41420001");
    row("lwasm: '.' branches to itself", kLwasm, " org $1000\n bra .\n", "20fe");
    // Postbyte $05 is the 5-bit offset form with X: the blanks around the comma are dropped and
    // the comment after the semicolon is not read.
    row("lwasm: newsource: blanks in the operand", kLwasm, " lda 5 , x ; comment\n", "a605",
        "newsource");
    row("lwasm: newsource: blanks in a list", kLwasm, " fcb 1 + 2 , ( 3 )\n", "0303", "newsource");
    row("lwasm: newsource: 'c' before the comment", kLwasm, " lda # 'A' ; comment\n", "8641",
        "newsource");
    row("a09: comparison in if", kA09, " if 2>1\n fcb 1\n else\n fcb 2\n endif\n", "01");
    row("a09: false comparison in if", kA09, " if 2<1\n fcb 1\n else\n fcb 2\n endif\n", "02");
    // The blanks count as part of the operand only up to the closing parenthesis; the one after
    // "==2" ends it, so "comment" is ignored.
    row("a09: blanks inside parentheses", kA09, " if (1 + 1)==2 comment\n fcb 1\n endif\n", "01");
    row("asm6809: blanks inside parentheses of an offset", kAsm6809, " lda (1 + 2),x\n", "a603");
    row("asm6809: comparison with blanks", kAsm6809, " fcb ( 3 >= 2 ) ; yes\n", "01");
}

void ExpressionsTest::lines()
{
    QFETCH(zasm::Dialect, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, pragmas);
    QFETCH(QByteArray, bytes);
    // Errors are compared before the bytes, so that a refused source shows its message and not
    // merely a difference in output. Both byte arrays are turned to hex to make a failure
    // readable.
    const Assembled a = assembleIn(dialect, source, false, pragmas.constData());
    QCOMPARE(a.errors, QStringList());
    QCOMPARE(a.bytes.toHex(), bytes.toHex());
}

void ExpressionsTest::refusedLines_data()
{
    QTest::addColumn<zasm::Dialect>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("pragmas");
    QTest::addColumn<QString>("error");
    auto row = [](const char* name, zasm::Dialect d, const char* source, const char* error,
                   const char* pragmas = "") {
        QTest::newRow(name) << d << QByteArray(source) << QByteArray(pragmas) << error;
    };
    row("lwasm: newsource does not join two numbers", kLwasm, " fcb 1 2\n",
        "main.asm:1: unexpected ' 2' in '1 2'", "newsource");
    row("lwasm: a B suffix after a 2", kLwasm, " fcb 12B\n",
        "main.asm:1: malformed number in '12B'");
    row("zasm09: no h suffix", kZasm09, " fdb 0FFh\n", "main.asm:1: malformed number in '0FFh'");
    row("zasm09: no & decimal", kZasm09, " fdb &10\n", "main.asm:1: unexpected '&' in '&10'");
    row("zasm09: no \"cc", kZasm09, " fdb \"AB\"\n", "main.asm:1: unexpected '\"' in '\"AB\"'");
}

void ExpressionsTest::refusedLines()
{
    QFETCH(zasm::Dialect, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, pragmas);
    QFETCH(QString, error);
    const Assembled a = assembleIn(dialect, source, false, pragmas.constData());
    // Compares the whole list, so a second message following from the same fault fails the test
    // too.
    QCOMPARE(a.errors, QStringList{error});
}

// Each row is assembled as zasm09, and the full message is expected, with the hint in parentheses
// at its end. Changing the wording of a hint therefore means changing these strings.
void ExpressionsTest::hints_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("pragmas");
    QTest::newRow("comparison")
        << QByteArray(" fcb 1<2\n")
        << "main.asm:1: unexpected '<2' in '1<2' (a09 and asm6809 read comparisons: "
           "--compat=a09)"
        << QByteArray();
    // Inside parentheses the evaluator wants a ')' where it meets the "==", so the fault differs
    // from the row above, yet the hint must be the same.
    QTest::newRow("comparison inside parentheses")
        << QByteArray(" fcb (1==2)\n")
        << "main.asm:1: ')' expected in '(1==2)' (a09 and asm6809 read comparisons: "
           "--compat=a09)"
        << QByteArray();
    QTest::newRow("'.' as the location counter")
        << QByteArray(" org $1000\n bra .\n")
        << "main.asm:2: undefined symbol '.' (LWASM reads '.' as the location counter: "
           "--compat=lwasm; zasm09 writes '*')"
        << QByteArray();
    // The message quotes only '(1' because zasm09 ends the operand field at the first blank,
    // before the expression is evaluated.
    QTest::newRow("blank inside parentheses")
        << QByteArray(" fcb (1 + 2)\n")
        << "main.asm:1: ')' expected in '(1' (asm6809 and a09 allow blanks inside "
           "parentheses: --compat=a09)"
        << QByteArray();
    QTest::newRow("blank inside parentheses of an if")
        << QByteArray(" if (1 + 2)\n endif\n")
        << "main.asm:1: ')' expected in '(1' (asm6809 and a09 allow blanks inside "
           "parentheses: --compat=a09)"
        << QByteArray();
    QTest::newRow("no hint for a plain fault")
        << QByteArray(" fcb 1+\n") << "main.asm:1: expression expected in '1+'" << QByteArray();
    // Guards against taking the first < of a shift for a comparison.
    QTest::newRow("no hint for a shift")
        << QByteArray(" fcb 1<<\n") << "main.asm:1: expression expected in '1<<'" << QByteArray();
    // condundefzero changes what an undefined symbol means, not how a fault is told.
    QTest::newRow("condundefzero: comparison in an if")
        << QByteArray(" if 1<2\n endif\n")
        << "main.asm:1: unexpected '<2' in '1<2' (a09 and asm6809 read comparisons: "
           "--compat=a09)"
        << QByteArray("condundefzero");
    QTest::newRow("condundefzero: comparison inside parentheses in an if")
        << QByteArray(" if (1==2)\n endif\n")
        << "main.asm:1: ')' expected in '(1==2)' (a09 and asm6809 read comparisons: "
           "--compat=a09)"
        << QByteArray("condundefzero");
}

void ExpressionsTest::hints()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, error);
    QFETCH(QByteArray, pragmas);
    const Assembled a = assembleIn(kZasm09, source, false, pragmas.constData());
    QCOMPARE(a.errors, QStringList{error});
}

void ExpressionsTest::operandFields_data()
{
    QTest::addColumn<zasm::Dialect>("dialect");
    QTest::addColumn<bool>("newSource");
    QTest::addColumn<QByteArray>("rest");
    QTest::addColumn<QByteArray>("operand");
    auto row = [](const char* name, zasm::Dialect d, bool newSource, const char* rest,
                   const char* operand) {
        QTest::newRow(name) << d << newSource << QByteArray(rest) << QByteArray(operand);
    };
    row("zasm09: a blank ends it", kZasm09, false, "1,x comment", "1,x");
    row("zasm09: 'c' then a blank", kZasm09, false, "#'A' comment", "#'A'");
    // The character after the quote is taken whatever it is, so the first blank belongs to the
    // operand and the second ends it.
    row("zasm09: a blank as 'c", kZasm09, false, "#'  comment", "#' ");
    row("zasm09: a quoted name with blanks", kZasm09, false, "\"my file.asm\" x",
        "\"my file.asm\"");
    row("zasm09: an unclosed quote runs to the end", kZasm09, false, "\"ab cd", "\"ab cd");
    row("zasm09: a blank inside parentheses ends it", kZasm09, false, "(1 + 2)", "(1");
    row("a09: blanks inside parentheses", kA09, false, "(1 + 2),x comment", "(1 + 2),x");
    // The quoted ')' must not close the parenthesis; if it did, the blank before the + would end
    // the field at "(')'".
    row("a09: ')' in a character constant", kA09, false, "(')' + 1) c", "(')' + 1)");
    row("lwasm: an unclosed \"cc", kLwasm, false, "#\"AB comment", "#\"AB");
    // The blanks before the semicolon are trimmed, while those inside the operand stay.
    row("lwasm: newsource runs to the ;", kLwasm, true, "5 , x  ; comment", "5 , x");
    row("lwasm: newsource keeps a ; in quotes", kLwasm, true, "';' , 1 ; c", "';' , 1");
    // LWASM's double quote takes exactly two characters, here A and a blank; the next blank ends
    // the field. In zasm09 an unclosed quote runs to the end of the text instead.
    row("lwasm: a blank as the second character of \"cc", kLwasm, false, "#\"A  comment", "#\"A ");
    row("lwasm: a closed \"cc", kLwasm, false, "#\"AB\" comment", "#\"AB\"");
    row("a09: an unclosed quote runs to the end", kA09, false, "\"ab (c d", "\"ab (c d");
    row("zasm09: newsource keeps an unclosed quote to the end", kZasm09, true, "\"ab ; c",
        "\"ab ; c");
}

void ExpressionsTest::operandParts_data()
{
    QTest::addColumn<zasm::Dialect>("dialect");
    QTest::addColumn<QByteArray>("operand");
    QTest::addColumn<QByteArray>("parts"); // as split at the commas that count, joined by |
    // Since the parts are joined by |, an operand in this table should not contain that character,
    // or a wrong split could look right.
    auto row = [](const char* name, zasm::Dialect d, const char* operand, const char* parts) {
        QTest::newRow(name) << d << QByteArray(operand) << QByteArray(parts);
    };
    row("zasm09: 'c then a comma", kZasm09, "'a,1", "'a|1");
    // The first comma is the quoted character and only the second separates.
    row("zasm09: a comma as 'c", kZasm09, "',,1", "',|1");
    row("zasm09: a quote as 'c'", kZasm09, "''',1", "'''|1");
    row("zasm09: a comma in quoted text", kZasm09, "\"a,b\",1", "\"a,b\"|1");
    row("zasm09: an unclosed quote runs to the end", kZasm09, "\"ab,1", "\"ab,1");
    row("zasm09: commas in parentheses and brackets", kZasm09, "(1,2),[3,4],5", "(1,2)|[3,4]|5");
    row("a09: an unclosed quote runs to the end", kA09, "\"ab,1", "\"ab,1");
    row("a09: ')' as 'c' inside parentheses", kA09, "(')',1),2", "(')',1)|2");
    // The same text is a single part in zasm09 and a09. Here the quote is complete after a and b,
    // so the comma counts.
    row("lwasm: an unclosed \"cc holds two characters", kLwasm, "\"ab,1", "\"ab|1");
    // The first two commas are the characters of the constant; the third one separates.
    row("lwasm: a comma as a character of \"cc", kLwasm, "\",,,1", "\",,|1");
    row("lwasm: a closed \"cc", kLwasm, "\"ab\",1", "\"ab\"|1");
}

// Splits the operand and compares the joined parts, then holds hasSeparator() to the same rules:
// it must be true exactly when the split gives more than one part.
void ExpressionsTest::operandParts()
{
    QFETCH(zasm::Dialect, dialect);
    QFETCH(QByteArray, operand);
    QFETCH(QByteArray, parts);
    // Held in a local because a string_view does not own its characters; each part is copied with
    // its explicit length, as a view need not end in a zero byte.
    const std::string text = operand.toStdString();
    QList<QByteArray> found;
    for (std::string_view part : zasm::splitOperand(text, dialect))
        found << QByteArray(part.data(), qsizetype(part.size()));
    QCOMPARE(found.join('|'), parts);
    QCOMPARE(zasm::hasSeparator(text, dialect), found.size() > 1);
}

void ExpressionsTest::operandFields()
{
    QFETCH(zasm::Dialect, dialect);
    QFETCH(bool, newSource);
    QFETCH(QByteArray, rest);
    QFETCH(QByteArray, operand);
    zasm::Pragmas pragmas = zasm::defaultPragmas(dialect);
    pragmas.newSource = newSource;
    const std::string text = rest.toStdString();
    const std::string_view field = zasm::operandField(text, zasm::operandRules(dialect, pragmas));
    QCOMPARE(QByteArray(field.data(), qsizetype(field.size())), operand);
    if (dialect == kZasm09) { // the rules of the one-argument form, which the editor uses
        const std::string_view plain = zasm::operandField(text);
        QCOMPARE(QByteArray(plain.data(), qsizetype(plain.size())), operand);
    }
}

// Starts the tests without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ExpressionsTest)
#include "test_expressions.moc"
