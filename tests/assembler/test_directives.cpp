// The directives other 6809 assemblers (LWASM, asm6809, a09) write, as zasm09 reads them: their
// data and reservation names, conditionals, macros and structs, and whole programs in each
// style, byte for byte.
#include "assembletext.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// QtTest pairs the slots by name: X_data() fills a table and X() then runs once per row. To add a
// case to a paired test, add a row; its values must come in the order and types of the addColumn
// calls, as they are matched to the columns while the test runs.
class DirectivesTest : public QObject {
    Q_OBJECT

private slots:
    void dataDirectives_data();
    void dataDirectives();
    void conditionals_data();
    void conditionals();
    void macros_data();
    void macros();
    void structs_data();
    void structs();
    void faults_data();
    void faults();
    void runawayDefinitionsStop_data();
    void runawayDefinitionsStop();
    void warningsDoNotStopTheOutput_data();
    void warningsDoNotStopTheOutput();
    void ifp1WarnsOnce();
    void aWarningIsNoErrorForTheIde();
    void warningsDoNotHideTheCountOfErrors();
    void aSectionOrMacroEndsTheLocalScopeUnderLwasm_data();
    void aSectionOrMacroEndsTheLocalScopeUnderLwasm();
    void macroErrorsNameTheCallingLine();
    void theListingShowsEachExpandedLine();
    void theListingShowsEachFieldsOffset();
    void macrosSeeTheSameDefinitionsEveryPass();
    void programs_data();
    void programs();
};

namespace {

using zasm::Dialect;

// One run, with its errors and warnings apart ("line: message", whichever file).
struct Run {
    QByteArray bytes;
    QStringList errors;
    QStringList warnings;
    // Filled in on each run, because run() switches the listing on.
    QString listing;
};

Run run(Dialect dialect, const QByteArray& source, bool cpu6309 = false,
    const QMap<QString, QByteArray>& otherFiles = {})
{
    zasm::AssemblyOptions options;
    options.cpu6309 = cpu6309;
    options.dialect = dialect;
    options.pragmas = zasm::defaultPragmas(dialect);
    options.listing = true;
    const Assembled a = assembleWith(source, options, otherFiles);
    // Drops the file name: "main.asm:4: undefined symbol 'x'" becomes "4: undefined symbol 'x'".
    // section() keeps everything after the first colon, so colons within the message survive. An
    // error in an included file looks the same as one in main.asm afterwards.
    const auto withoutFile = [](QStringList texts) {
        for (QString& text : texts)
            text = text.section(u':', 1).trimmed();
        return texts;
    };
    return {a.bytes, withoutFile(a.errors), withoutFile(a.warnings), a.listing};
}

const char* dialectTitle(Dialect d)
{
    return zasm::dialectName(d);
}

// A row for every dialect: these names mean the same in each.
void everyDialect(const char* name, const char* source, const char* hex)
{
    // The dialect goes into the row's name, so the four rows can be told apart and run singly. The
    // values are streamed as dialect, source, bytes, and a table that uses this helper must
    // declare its columns in that order.
    for (Dialect d : {Dialect::Zasm09, Dialect::Lwasm, Dialect::Asm6809, Dialect::A09})
        QTest::addRow("%s (%s)", name, dialectTitle(d))
            << int(d) << QByteArray(source) << QByteArray(hex);
}

} // namespace

void DirectivesTest::dataDirectives_data()
{
    // The dialect travels as an int, which needs no meta type declaration for the enum; the test
    // casts it back.
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("bytes");
    everyDialect(".db and .byte are fcb", " .db 1,2\n .byte $ff", "0102ff");
    everyDialect(".dw and .word are fdb", " .dw $1234\n .word 5", "12340005");
    everyDialect("fqb is 32 bits, high byte first", " fqb $12345678,1", "1234567800000001");
    everyDialect(".quad and .4byte are fqb", " .quad -1\n .4byte $abcdef", "ffffffff00abcdef");
    everyDialect(".ascii and .str are fcc", " .ascii \"AB\"\n .str /C/", "414243");
    everyDialect("fcz, .asciz and .strz end with a zero", " fcz /A/\n .asciz \"B\"\n .strz 'C'",
        "410042004300");
    // Bit 7 marks the end of each text: B is $42 and becomes $c2, C is $43 and becomes $c3, while
    // A stays $41.
    everyDialect(".ascis and .strs set bit 7 of the last", " .ascis /AB/\n .strs \"C\"", "41c2c3");
    everyDialect("bsz is zmb", " bsz 2\n fcb 1", "000001");
    everyDialect("zmd gives zero words", " zmd 2\n fcb 1", "0000000001");
    everyDialect("zmq gives zero quads", " zmq 1\n fcb 1", "0000000001");
    // The three reserved bytes show as zeros because they lie between two bytes that are written;
    // the output runs from the lowest to the highest address in use.
    everyDialect(".blkb, .ds and .rs reserve bytes",
        " org 0\n fcb 1\n .blkb 1\n .ds 1\n .rs 1\n fcb 2", "0100000002");
    everyDialect(
        "rmd and rmw reserve words", " org 0\n fcb 1\n rmd 1\n rmw 1\n fcb 2", "010000000002");
    everyDialect("rmq reserves quads", " org 0\n fcb 1\n rmq 1\n fcb 2",
        "01000000"
        "0002");
    // a is $10; two words put b at $14 and one quad puts c at $18. The reserved space before c has
    // no bytes in the output, which begins with the fcb itself.
    everyDialect("reserved words give their labels' addresses",
        " org $10\na rmd 2\nb rmq 1\nc fcb a,b,c", "101418");
    everyDialect("fill byte,count", " fill $e5,3\n fcb 1", "e5e5e501");
    everyDialect("fill with a count of zero", " fill 1,0\n fcb 2", "02");
    // The first byte lies at 1, so the padding covers 2 and 3 and the next byte lands on 4.
    everyDialect("align pads with zeros", " org 1\n fcb 1\n align 4\n fcb 2", "01000002");
    everyDialect("align with a fill byte", " org 0\n fcb 1\n align 4,$ff\n fcb 2", "01ffffff02");
    // Two bytes from address 0 end exactly at 2, already a multiple, so no padding may come
    // between them and the third.
    everyDialect(
        "align on the boundary adds nothing", " org 0\n fcb 1,2\n align 2\n fcb 3", "010203");
    // The lda takes $4000 and $4001, so after the detour to $80 the reorg must resume at $4002,
    // which fdb * makes visible. The byte reserved at $80 is not part of the output.
    everyDialect("reorg goes back to where the last org left",
        " org $4000\n lda <v\n org $80\nv rmb 1\n reorg\n fdb *", "96804002");
    // The label must get $4001, the address resumed after the nop, and not $81, where the reserved
    // byte ends.
    everyDialect("a label on reorg names where it goes back to",
        " org $4000\n nop\n org $80\n rmb 1\nback reorg\n fdb back", "124001");
    // inc.asm comes from dataDirectives() and holds one nop, so the two includes give 12 twice.
    everyDialect("use and incl include", " use inc.asm\n incl inc.asm", "1212");
    everyDialect("nam ttl pag page spc are ignored",
        " nam prog\n ttl Title words\n pag\n page\n spc 2\n fcb 1", "01");
    everyDialect(
        "code, data and export are accepted", " code\n export start\nstart nop\n data", "12");
    everyDialect(
        "section and endsection are accepted", " section main\n nop\n endsection\n nop", "1212");
    everyDialect("set may change a value", "v set 1\n fcb v\nv set 2\n fcb v", "0102");
    everyDialect("= gives a value", "v = 3\n fcb v", "03");
}

void DirectivesTest::dataDirectives()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, bytes);
    // The rows leave out the last line break, and it is added here. inc.asm is offered to each
    // row, though only those that include it read it.
    const Run r = run(Dialect(dialect), source + "\n", false, {{"inc.asm", " nop\n"}});
    // Compared before the bytes, so that a failing row shows the assembler's messages and not just
    // a difference in the output.
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.bytes.toHex(' '), QByteArray::fromHex(bytes).toHex(' '));
}

void DirectivesTest::conditionals_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("bytes");
    // Each condition is tried on -1, 0 and 1; the block gives that value's byte.
    auto compare = [](const char* word, const char* hex) {
        // Builds three blocks with the same condition word. For ifge, the block for -1 is skipped
        // and those for 0 and 1 remain, giving 00 01.
        const QByteArray source = QByteArray(" ") + word + " -1\n fcb $ff\n endc\n " + word +
            " 0\n fcb 0\n endc\n " + word + " 1\n fcb 1\n endc";
        // The comparison words are tried in two dialects only; rows that should hold in all four
        // go through everyDialect.
        for (Dialect d : {Dialect::Zasm09, Dialect::Lwasm})
            QTest::addRow("%s (%s)", word, dialectTitle(d)) << int(d) << source << QByteArray(hex);
    };
    compare("ifne", "ff01");
    compare("ifeq", "00");
    compare("ifgt", "01");
    compare("ifge", "0001");
    compare("iflt", "ff");
    compare("ifle", "ff00");
    everyDialect("else after ifeq", " ifeq 1\n fcb 1\n else\n fcb 2\n endc", "02");
    everyDialect("endif closes an ifne", " ifne 2\n fcb 1\n endif", "01");
    // The inner ifne and its endc are skipped but must still be counted. Otherwise that endc would
    // close the outer block and the else would have nothing to belong to.
    everyDialect(
        "nested in a false block", " ifeq 1\n ifne 1\n fcb 1\n endc\n else\n fcb 2\n endc", "02");
    // On the first pass the symbol has no value yet; the result must be the one that follows from
    // the final value, 5.
    everyDialect(
        "a condition on a symbol defined later", " ifgt later\n fcb 1\n endc\nlater equ 5", "01");
    QTest::newRow("ifpragma in force under lwasm")
        << int(Dialect::Lwasm) << QByteArray(" ifpragma forwardrefmax\n fcb 1\n endc")
        << QByteArray("01");
    QTest::newRow("ifpragma not in force under zasm09")
        << int(Dialect::Zasm09) << QByteArray(" ifpragma forwardrefmax\n fcb 1\n endc")
        << QByteArray("");
    QTest::newRow("ifpragma of a no-name")
        << int(Dialect::Zasm09) << QByteArray(" ifpragma noforwardrefmax\n fcb 1\n endc")
        << QByteArray("01");
    QTest::newRow("ifpragma of an alias") << int(Dialect::Lwasm)
                                          << QByteArray(" ifpragma dollarnotlocal\n fcb 1\n else\n"
                                                        " fcb 2\n endc")
                                          << QByteArray("02");
    QTest::newRow("ifpragma of a pragma on by default")
        << int(Dialect::Zasm09) << QByteArray(" ifpragma symbolcase\n fcb 1\n endc")
        << QByteArray("01");
    // An unknown name makes the condition false and raises no error, since conditionals() also
    // demands an empty error list.
    QTest::newRow("ifpragma of no pragma is false")
        << int(Dialect::Lwasm) << QByteArray(" ifpragma nosuchthing\n fcb 1\n endc")
        << QByteArray("");
    everyDialect("ifp1 assembles its block", " ifp1\n fcb 1\n endc\n fcb 2", "0102");
    // The include defines v as 7, so the lda can give 86 07 only if the block was assembled.
    everyDialect("ifp1 around an include", " ifp1\n use inc.asm\n endc\n lda #v", "8607");
}

void DirectivesTest::conditionals()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, bytes);
    // This inc.asm defines a symbol and no bytes, unlike the one dataDirectives() offers under the
    // same name.
    const Run r = run(Dialect(dialect), source + "\n", false, {{"inc.asm", "v equ 7\n"}});
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.bytes.toHex(' '), QByteArray::fromHex(bytes).toHex(' '));
}

// The doubled backslashes are C++ escapes: the assembler sees \1 and \2.
void DirectivesTest::macros_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("bytes");
    everyDialect(
        "a macro without arguments", "two macro\n nop\n nop\n endm\n two\n two", "12121212");
    everyDialect(
        "is assembled only where it is called", " fcb 1\nm macro\n fcb 9\n endm\n fcb 2", "0102");
    // Arguments are pasted as text, even inside a mnemonic: "put a,1" becomes lda #1 (86 01) and
    // "put b,$20" becomes ldb #$20 (c6 20).
    everyDialect(
        "backslash arguments", "put macro\n ld\\1 #\\2\n endm\n put a,1\n put b,$20", "8601c620");
    everyDialect("brace arguments", "put macro\n ld{1} #{2}\n endm\n put x,$1234", "8e1234");
    // The braces show where the number ends, so {10} means the tenth argument, whose value is 10
    // ($0a).
    everyDialect("brace argument beyond nine",
        "ten macro\n fcb {10}\n endm\n ten 1,2,3,4,5,6,7,8,9,10", "0a");
    // The call gives one argument, so the missing \2 vanishes and "fcb 1\2" reads as fcb 1.
    everyDialect("an argument not given is empty", "m macro\n fcb 1\\2\n endm\n m 5", "01");
    everyDialect("backslash star gives every argument",
        "bytes macro\n fcb \\*\n endm\n bytes 1,2,3", "010203");
    // The call has three arguments in spite of its four commas. The result is fcc "a,b" (61 2c 62)
    // followed by lda [2,x] (a6 98 02).
    everyDialect("commas inside quotes and brackets stay in one argument",
        "m macro\n fcc \\1\n ld\\3 \\2\n endm\n m \"a,b\",[2,x],a", "612c62a69802");
    // The apostrophe takes the next character as its value, so this comma is the argument ($2c)
    // and separates nothing.
    everyDialect("a character constant comma stays in its argument",
        "m macro\n fcb \\1\n endm\n m ',", "2c");
    // The nop at $10 comes first, so the expansion starts at $11, the value here must get.
    everyDialect("a label on the call names the macro's first byte",
        " org $10\n nop\nm macro\n nop\n endm\nhere m\n fcb here", "121211");
    // The label first opens a local scope that also covers the lines after the call, so the bra
    // finds @x right behind it, at distance 0.
    everyDialect("a label on the call gives locals after it their scope",
        "m macro\n nop\n endm\nfirst m\n bra @x\n@x nop", "12200012");
    everyDialect("\"macro name\" also defines one", " macro put\n fcb \\1\n endm\n put 4", "04");
    everyDialect(
        "the call is found in any case", "Put macro\n fcb \\1\n endm\n PUT 4\n put 5", "0405");
    everyDialect("ENDM in capitals ends it", "m MACRO\n fcb 1\n ENDM\n m", "01");
    // The inner call receives the text 1+1, which fcb then works out as 2.
    everyDialect("a macro calls another",
        "in macro\n fcb \\1\n endm\nout macro\n in \\1+1\n endm\n"
        " out 1",
        "02");
    // The argument grows as text: 3, 3-1, 3-1-1, 3-1-1-1. The last one is 0, so its byte is still
    // written but ifgt stops the next call.
    everyDialect("a macro calling itself ends by a condition",
        "down macro\n fcb \\1\n ifgt \\1\n down \\1-1\n endc\n endm\n down 3", "03020100");
    // Names beginning with a dot are local in zasm09's rules only.
    QTest::newRow("each expansion's dot locals are its own")
        << int(Dialect::Zasm09) << QByteArray("wait macro\n.l decb\n bne .l\n endm\n wait\n wait")
        << QByteArray("5a26fd5a26fd");
    // Each bne goes back three bytes (fd) to the decb of its own expansion. Were the locals
    // shared, the second @l would clash with the first.
    everyDialect("at-sign locals in an expansion",
        "wait macro\n@l decb\n bne @l\n endm\n wait\n wait", "5a26fd5a26fd");
    // The bra must skip the macro's own @x at address 2 and reach the caller's at 3, so its
    // distance is 1; picking the wrong label would give 0.
    everyDialect("the caller's locals come back after an expansion",
        "m macro\n@x nop\n endm\nstart bra @x\n m\n@x nop", "20011212");
    // The address of there depends on the length of the expansion: the jmp takes three bytes and
    // the nop one, which puts it at $1004.
    everyDialect("a call with a forward reference settles",
        " org $1000\ngo macro\n jmp \\1\n endm\n go there\n nop\nthere nop", "7e10041212");
    // Each call creates a label from its first argument. One lies at address 0 and two at 1, and
    // the fdb writes these addresses after the two data bytes.
    everyDialect("a label made of an argument",
        "var macro\n\\1 fcb \\2\n endm\n var one,1\n var two,2\n fdb one,two", "010200000001");
    everyDialect("lines in a macro may be conditional",
        "m macro\n ifeq \\1\n fcb $aa\n else\n fcb \\1\n endc\n endm\n m 0\n m 3", "aa03");
    everyDialect("a macro defined in an include", " use inc.asm\n put 6", "06");
    everyDialect("comments in a macro", "m macro\n* a comment\n fcb 1 ; one\n endm\n m", "01");
    // The skipped definition must not be recorded, or the second one would be refused as a macro
    // that is already defined.
    everyDialect("a macro in a false block is no macro",
        " ifne 0\nm macro\n fcb 1\n endm\n endc\nm macro\n fcb 2\n endm\n m", "02");
    // The macro swaps its arguments, which tells it from the directive: it gives 02 01, where the
    // directive's byte and count would give 01 01.
    everyDialect("a macro takes the place of a directive of its name",
        "fill macro\n fcb \\2,\\1\n endm\n fill 1,2\n fcb 3", "020103");
    // Only a number in braces stands for an argument, so {p} is left for sizeof: 3 + 1 = 4.
    everyDialect("sizeof braces are no argument",
        "p struct\nx rmb 3\n endstruct\nm macro\n fcb sizeof{p}+\\1\n endm\n m 1", "04");
}

void DirectivesTest::macros()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, bytes);
    // This inc.asm supplies a macro definition, for the row that calls a macro defined in an
    // include.
    const Run r =
        run(Dialect(dialect), source + "\n", false, {{"inc.asm", "put macro\n fcb \\1\n endm\n"}});
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.bytes.toHex(' '), QByteArray::fromHex(bytes).toHex(' '));
}

void DirectivesTest::structs_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("bytes");
    // Shared by the rows below: x is at offset 0, y at offset 1, and the size is 3 because y is a
    // word.
    const QByteArray point = "point struct\nx rmb 1\ny rmd 1\n endstruct\n";
    // Puts the definition of point in front of the row's source, so expected values can rely on it
    // and its name is already taken.
    auto row = [&](const char* name, const QByteArray& source, const char* hex) {
        everyDialect(name, point + source, hex);
    };
    row("fields are offsets", " fcb point.x,point.y", "0001");
    row("sizeof gives the size", " fcb sizeof{point}", "03");
    // sizeof must end at its closing brace and leave the rest to the expression: 3 * 4 + 1 = 13,
    // or $0d.
    row("sizeof in a longer expression", " ldd #sizeof{point}*4+1", "cc000d");
    row("a field offset in an indexed operand", " lda point.y,x", "a601");
    row("a struct emits nothing", " fcb 1", "01");
    // The instance starts at $100, so hero and hero.x are both $100, hero.y is $101, and the three
    // reserved bytes put after at $103.
    row("an instance reserves its size and names its fields",
        " org $100\nhero point\nafter fdb hero,hero.x,hero.y,after",
        "010001000101"
        "0103");
    row("an instance without a label reserves its size", " org 0\n fcb 1\n point\n fcb 2",
        "0100000002");
    // The inner point takes three bytes from offset 1, so frame comes at 4 and the size is 5. A
    // nested field adds the offsets: pos at 1 plus y at 1 gives 2.
    row("a struct inside a struct",
        "sprite struct\nflags rmb 1\npos point\nframe rmb 1\n ends\n"
        " fcb sprite.flags,sprite.pos,sprite.pos.y,sprite.frame,sizeof{sprite}",
        "0001020405");
    // The names are built through both levels: man is $20, man.pos.y is $20 + 1 + 1 = $22, and the
    // size of 4 puts after at $24.
    row("an instance of a struct inside a struct",
        "sprite struct\nflags rmb 1\npos point\n ends\n org $20\nman sprite\n"
        "after fcb man.pos.y,man.flags,after",
        "222024");
    // Inside a struct the data directives reserve space by their number of items: two bytes, a
    // word, a quad, two bytes and a quad give the offsets 0, 2, 4, 8 and 10, and a size of 14.
    row("fcb, fdb and fqb in a struct count their items",
        "s struct\na fcb 0,0\nb fdb 0\nc fqb 0\nd zmb 2\ne rmq 1\n ends\n"
        " fcb s.a,s.b,s.c,s.d,s.e,sizeof{s}",
        "00020408"
        "0a0e");
    // A bare label takes no space, so b and c share offset 2.
    row("a label alone marks an offset", "s struct\na rmb 2\nb\nc rmb 1\n ends\n fcb s.b,s.c",
        "0202");
    // The size is not known when the fcb is first read, so a later pass has to supply the 9.
    row("sizeof of a struct declared later", " fcb sizeof{later}\nlater struct\nf rmb 9\n ends",
        "09");
    row("the struct is found in any case", " org 0\nhero POINT\n fcb hero.y", "01");
    // Each instance takes three bytes: a is at $10 and b at $13, so their y fields are at $11 and
    // $14.
    row("an instance made by a macro",
        "new macro\n\\1 point\n endm\n org $10\n new a\n new b\n fcb a.y,b.y", "1114");
}

void DirectivesTest::structs()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, bytes);
    const Run r = run(Dialect(dialect), source + "\n");
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.bytes.toHex(' '), QByteArray::fromHex(bytes).toHex(' '));
}

void DirectivesTest::faults_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("error");
    // The number at the start of each expected text is the source line, counted in the row's own
    // source.
    QTest::newRow("error with its text")
        << QByteArray(" error Level must be 1 or 2  ") << "1: Level must be 1 or 2";
    QTest::newRow("error in a false block is not reported")
        << QByteArray(" ifne 0\n error no\n endc\n error yes") << "4: yes";
    QTest::newRow("error without text")
        << QByteArray(" error") << "1: error line without a message";
    QTest::newRow("endm without macro") << QByteArray(" endm") << "1: 'endm' without 'macro'";
    QTest::newRow("macro without endm")
        << QByteArray(" nop\nm macro\n nop") << "2: 'macro' without 'endm'";
    QTest::newRow("macro without a name")
        << QByteArray(" macro\n endm") << "1: 'macro' needs a name: name macro";
    QTest::newRow("a macro defined twice") << QByteArray("m macro\n endm\nm macro\n endm")
                                           << "3: macro 'm' is already defined (line 1)";
    QTest::newRow("a macro calling itself without end")
        << QByteArray("m macro\n m\n endm\n m")
        << "4: macros nested more than 32 deep (does 'm' call itself without end?)";
    QTest::newRow("struct past 64K")
        << QByteArray("s struct\na rmb $8000\nb rmb $8000\nc rmb 1\n ends")
        << "4: struct 's' grows past 65536 bytes or 4096 fields";
    QTest::newRow("struct without endstruct")
        << QByteArray("s struct\nx rmb 1") << "1: 'struct' without 'endstruct'";
    QTest::newRow("endstruct without struct")
        << QByteArray(" endstruct") << "1: 'endstruct' without 'struct'";
    QTest::newRow("an instruction in a struct")
        << QByteArray("s struct\n nop\n ends")
        << "2: 'nop' cannot stand in a struct: only fields (rmb, rmd, rmq, fcb, fdb, fqb or a "
           "struct's name) can";
    QTest::newRow("a struct defined twice") << QByteArray("s struct\n ends\ns struct\n ends")
                                            << "3: struct 's' is already defined (line 1)";
    // Until its end is read, s is not yet a struct's name, so within its own body it is refused
    // like an instruction.
    QTest::newRow("a struct cannot hold itself")
        << QByteArray("s struct\nx s\n ends")
        << "2: 's' cannot stand in a struct: only fields (rmb, rmd, rmq, fcb, fdb, fqb or a "
           "struct's name) can";
    QTest::newRow("reorg before any org")
        << QByteArray(" reorg") << "1: 'reorg' without an 'org' before it";
    QTest::newRow("fill with one value")
        << QByteArray(" fill 1") << "1: 'fill' takes the byte and the count: fill $FF,16";
    QTest::newRow("fill with a word")
        << QByteArray(" fill $100,1") << "1: value 256 does not fit in a byte";
    QTest::newRow("align to zero") << QByteArray(" align 0") << "1: cannot align to 0";
    // The sum is worked out in more than 32 bits, so it is seen to be too large and does not wrap
    // round to 0.
    QTest::newRow("fqb beyond 32 bits")
        << QByteArray(" fqb $ffffffff+1") << "1: value 4294967296 does not fit in 32 bits";
    QTest::newRow("rmd of a negative count")
        << QByteArray(" rmd -1") << "1: 'rmd' cannot reserve -1 words";
    // 16385 quads are 65540 bytes, four more than the 64K of address space, although the count
    // alone would fit in 16 bits.
    QTest::newRow("zmq beyond the memory")
        << QByteArray(" zmq $4001") << "1: 'zmq' cannot fill 16385 quads";
    QTest::newRow("rmb beyond the memory")
        << QByteArray(" rmb $10001") << "1: 'rmb' cannot reserve 65537 bytes";
    QTest::newRow("fzb of a negative count")
        << QByteArray(" fzb -2") << "1: 'fzb' cannot fill -2 bytes";
    QTest::newRow("ifpragma without a name")
        << QByteArray(" ifpragma\n endc") << "1: 'ifpragma' needs a pragma name";
    QTest::newRow("an error in an expansion stops the output")
        << QByteArray("m macro\n lda #\\1\n endm\n m nothing") << "4: undefined symbol 'nothing'";
}

// Macros calling each other twice over, thirty levels deep, would make a billion lines;
// structs holding structs many times over, millions of fields. Both stop with an error.
void DirectivesTest::runawayDefinitionsStop_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("error");
    QByteArray macros = "m0 macro\n nop\n endm\n";
    for (int k = 1; k <= 30; ++k)
        macros += "m" + QByteArray::number(k) + " macro\n m" + QByteArray::number(k - 1) + "\n m" +
            QByteArray::number(k - 1) + "\n endm\n";
    QTest::newRow("macros") << macros + " m30\n"
                            << "124: the macro expansions grow past 16 MB (do macros call each "
                               "other without end?)";
    QByteArray structs = "s0 struct\n";
    for (int f = 0; f < 8; ++f)
        structs += "f" + QByteArray::number(f) + "\n";
    structs += " ends\n";
    for (int k = 1; k <= 8; ++k) {
        structs += "s" + QByteArray::number(k) + " struct\n";
        for (int f = 0; f < 8; ++f)
            structs += "f" + QByteArray::number(f) + " s" + QByteArray::number(k - 1) + "\n";
        structs += " ends\n";
    }
    QTest::newRow("structs") << structs << "39: struct 's3' grows past 65536 bytes or 4096 fields";
}

void DirectivesTest::runawayDefinitionsStop()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, error);
    const Run r = run(Dialect::Zasm09, source);
    // Checked first because first() must not be called on an empty list.
    QVERIFY(!r.errors.isEmpty());
    // Only the first error is compared here, since others may follow it.
    QCOMPARE(r.errors.first(), error);
}

void DirectivesTest::faults()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, error);
    const Run r = run(Dialect::Zasm09, source + "\n");
    // The whole list is compared, so a fault that draws a second error after it fails the test
    // too.
    QCOMPARE(r.errors, QStringList{error});
}

void DirectivesTest::warningsDoNotStopTheOutput_data()
{
    // Each source must assemble to 01 02, as the test compares the output with that fixed value.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("warning with its text") << QByteArray(" fcb 1\n warning check the table\n fcb 2")
                                           << QStringList{"2: check the table"};
    QTest::newRow("a macro named like a directive")
        << QByteArray(" fcb 1\nFill macro\n fcb 2\n endm\n Fill")
        << QStringList{"2: macro 'Fill' takes the place of the directive of that name"};
    QTest::newRow("warning in a false block is not given")
        << QByteArray(" fcb 1\n ifeq 1\n warning no\n endc\n fcb 2") << QStringList();
}

void DirectivesTest::warningsDoNotStopTheOutput()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, warnings);
    zasm::SourceFiles files;
    files.addMemoryFile("main.asm", source.toStdString() + "\n");
    // Built directly, because the test also needs the result of assemble(), the error count and
    // the diagnostics themselves, which Run does not carry. run() assembles the same source again
    // for the bytes.
    zasm::Assembler assembler(files, {});
    QVERIFY(assembler.assemble("main.asm"));
    QCOMPARE(assembler.errorCount(), size_t(0));
    const Run r = run(Dialect::Zasm09, source + "\n");
    QCOMPARE(r.warnings, warnings);
    QCOMPARE(r.bytes.toHex(), QByteArray("0102"));
    if (!warnings.isEmpty()) {
        // Printed as a warning, where the IDE's error pattern does not take it for an error.
        const qsizetype colon = warnings.first().indexOf(": ");
        // Puts the expected line together from the short form: "2: check the table" splits at its
        // colon into "main.asm:2" and, two characters further on, the text after ": warning: ".
        QCOMPARE(QString::fromStdString(zasm::formatDiagnostic(assembler.diagnostics().front())),
            "main.asm:" + warnings.first().left(colon) +
                ": warning: " + warnings.first().mid(colon + 2));
    }
}

void DirectivesTest::ifp1WarnsOnce()
{
    // Two passes (the forward reference), two ifp1 blocks: still one warning.
    const Run r =
        run(Dialect::Lwasm, " ifp1\n fcb 1\n endc\n ifp1\n fcb 2\n endc\n ldx #later\nlater nop\n");
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.warnings,
        QStringList{"1: 'ifp1' is treated as always true: its block is assembled on every pass"});
    // Both blocks are assembled, then ldx takes addresses 2 to 4, so later is at 5.
    QCOMPARE(r.bytes.toHex(), QByteArray("01028e000512"));
}

void DirectivesTest::aWarningIsNoErrorForTheIde()
{
    // The IDE marks every line of the error file as faulty; a warning's line is not.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile source(dir.filePath("game.asm"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(" nop\n warning look here\n nop\n");
    // Closed before the program starts, so that the content has been written out for the other
    // process to read.
    source.close();
    // The error file is looked for after the run; with --errors given and nothing but a warning to
    // tell, it must not exist.
    QFile stale(dir.filePath("Temp/errors.dat"));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers/ZASM09/zasm09"),
        {"--errors", "--raw", "game.asm"});
    QVERIFY(p.waitForFinished(30000));
    // A warning leaves the exit code at 0, so a caller that goes by the code sees a successful
    // run.
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardError().contains("game.asm:2: warning: look here\n"));
    QVERIFY(!stale.exists());
    QFile out(dir.filePath("game.bin"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll().toHex(), QByteArray("1212"));
}

void DirectivesTest::warningsDoNotHideTheCountOfErrors()
{
    // 600 errors after a warning: the warning and 499 errors are shown, 101 errors are not.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile source(dir.filePath("many.asm"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(" warning first\n");
    for (int k = 0; k < 600; ++k)
        source.write(" error again\n");
    source.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers/ZASM09/zasm09"), {"many.asm"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QVERIFY(err.contains("zasm09: 101 more errors not shown\n"));
    // The total still counts the errors that were not shown and leaves the warning out.
    QVERIFY(err.contains("zasm09: many.asm: 600 errors, nothing written\n"));
}

void DirectivesTest::aSectionOrMacroEndsTheLocalScopeUnderLwasm_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("error");
    // The bra refers to a local label defined before the section line or, in the second source,
    // before the macro definition. It is found only if that line leaves the local scope open,
    // which is where the two dialects differ.
    const QByteArray section = "start nop\n@x nop\n section two\n bra @x\n endsection\n";
    const QByteArray macro = "start nop\n@x nop\nm macro\n nop\n endm\n bra @x\n";
    QTest::newRow("section, lwasm") << int(Dialect::Lwasm) << section << "4: undefined symbol '@x'";
    QTest::newRow("section, zasm09") << int(Dialect::Zasm09) << section << "";
    QTest::newRow("macro definition, lwasm")
        << int(Dialect::Lwasm) << macro << "6: undefined symbol '@x'";
    QTest::newRow("macro definition, zasm09") << int(Dialect::Zasm09) << macro << "";
}

void DirectivesTest::aSectionOrMacroEndsTheLocalScopeUnderLwasm()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QString, error);
    const Run r = run(Dialect(dialect), source);
    // An empty text in the table means that no error is expected.
    QCOMPARE(r.errors, error.isEmpty() ? QStringList() : QStringList{error});
}

void DirectivesTest::macroErrorsNameTheCallingLine()
{
    const QMap<QString, QByteArray> files{{"inc.asm", "m macro\n nop\n lda #\\1\n endm\n"}};
    const Run r = run(Dialect::Lwasm, " use inc.asm\n nop\n m 1\n m bad\n", false, files);
    QCOMPARE(r.errors, QStringList{"4: undefined symbol 'bad'"});
}

void DirectivesTest::theListingShowsEachExpandedLine()
{
    const Run r = run(Dialect::Zasm09, " org $10\nput macro\n lda #\\1\n endm\nhere put 5\n");
    QCOMPARE(r.errors, QStringList());
    const QStringList lines = r.listing.split("\r\n", Qt::SkipEmptyParts);
    // Five source lines and one expanded line. The count is checked before the lines are read by
    // index.
    QCOMPARE(lines.size(), 6);
    // The definition's lines are listed as written, with no address.
    QCOMPARE(lines[1], QString("                     2  put macro"));
    QCOMPARE(lines[2], QString("                     3   lda #\\1"));
    // The call, at its address; then each line it expands to, with its bytes.
    QCOMPARE(lines[4], QString("0010                 5  here put 5"));
    QCOMPARE(lines[5], QString("0010 8605            5   lda #5"));
}

void DirectivesTest::theListingShowsEachFieldsOffset()
{
    const Run r = run(Dialect::Zasm09, "point struct\nx rmb 1\ny rmd 1\n endstruct\n");
    QCOMPARE(r.errors, QStringList());
    const QStringList lines = r.listing.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QString("                     1  point struct"));
    // y follows one byte, so its offset is 1. The equals sign takes the place of an address, as a
    // field occupies no memory of its own.
    QCOMPARE(lines[2], QString("=0001                3  y rmd 1"));
}

void DirectivesTest::macrosSeeTheSameDefinitionsEveryPass()
{
    // A macro used before its definition is unknown on every pass, not only the first:
    // otherwise the later passes would disagree with the first one about the addresses.
    const Run r = run(Dialect::Zasm09, " m\n bra later\nm macro\n nop\n endm\nlater nop\n");
    QCOMPARE(r.errors, QStringList{"1: unknown instruction or directive 'm'"});
}

// Whole programs, where address errors carry through. In the first, @loop spans 3 bytes of inc,
// two expansions of 12, the bsr and the bra, 31 in all, hence the branch byte e1; the macro's own
// @ok must not end that scope. In the second, code stops before $ffe1 and 15 bytes of $ff lead to
// the table at $fff0. In the third, two words and the three letters of EXT put KEYIN at $a007.
void DirectivesTest::programs_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("bytes");
    // The expected bytes may be grouped with spaces for reading, because QByteArray::fromHex skips
    // characters that are not hex digits.
    auto program = [](const char* name, Dialect dialect, const char* source, const char* hex) {
        QTest::newRow(name) << int(dialect) << QByteArray(source) << QByteArray(hex);
    };

    // A game loop in LWASM's style: a struct for the player, a macro for a bounded move,
    // locals with @, sizeof{}, fqb, conditionals on a pragma.
    program("lwasm game loop", Dialect::Lwasm, R"(
        nam game
        ttl a small game loop
SCREEN  equ $0400
player  struct
x       rmb 1
y       rmb 1
speed   rmd 1
        endstruct

bound   macro
        lda \1
        cmpa #\2
        blo @ok
        lda #\2
        sta \1
@ok     equ *
        endm

        org $4000
start   ldx #hero
        clr player.y,x
        ldd #$0100
        std player.speed,x
@loop   inc hero.x
        bound hero.x,31
        bound hero.y,15
        bsr draw
        bra @loop

        org $3f00
hero    player
        reorg

draw    ldx #SCREEN
        ldb hero.y
        lda #32
        mul
        leax d,x
        ldb hero.x
        abx
        lda #'*
        sta ,x
        rts
size    fcb sizeof{player}
        ifpragma forwardrefmax
magic   fqb $C0C0A001
        endc
        end start
)",
        "8e3f00 6f01 cc0100 ed02 7c3f00 b63f00 811f 2505 861f b73f00 b63f01 810f "
        "2505 860f b73f01 8d02 20e1 8e0400 f63f01 8620 3d 308b f63f00 3a 862a "
        "a784 39 04 c0c0a001");

    // A ROM in the style of an asm6809 source: code words, a macro, a padded block and the
    // vector table, section words that change nothing in a plain binary.
    program("rom with vectors", Dialect::Asm6809, R"(
        code
        section rom
        org $ffd0
reset   lds #$0200
        ldx #$0400
put     macro
        ldb #\1
        stb ,x+
        endm
loop    put $55
        put $aa
        bra loop
        align 16,$ff
        export reset
        .word 0,0,0,0
        .dw reset,reset,reset,reset
        endsection
)",
        "10ce0200 8e0400 c655e780 c6aae780 20f6 ffffffffffffffffffffffffffffff "
        "0000000000000000 ffd0ffd0ffd0ffd0");

    // An a09 source in the style of Microsoft's ROMs: capitals, a jump table, a conditional
    // block, text in the ROM's forms.
    program("a09 rom routines", Dialect::A09, R"(
CURPOS  EQU     $0088
EXTENDED EQU    1
        ORG     $A000
POLCAT  FDB     KEYIN
CHROUT  FDB     PUTCHR
        IFNE    EXTENDED
        FCC     'EXT'
        ENDC
        IFEQ    EXTENDED
        FCC     'STD'
        ENDC
KEYIN   CLRA
        RTS
PUTCHR  PSHS    A,B,X
        LDX     CURPOS
        STA     ,X+
        STX     CURPOS
        PULS    A,B,X,PC
MSG     FCS     "OK"
        FCZ     "READY"
)",
        "a007 a009 455854 4f39 3416 9e88 a780 9f88 3596 4fcb 524541445900");
}

void DirectivesTest::programs()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, bytes);
    // No line break is added here, unlike in the tests above, as the raw strings already end with
    // one.
    const Run r = run(Dialect(dialect), source);
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.bytes.toHex(' '), QByteArray::fromHex(bytes).toHex(' '));
}

// Needs no display: the tests use memory, files and child processes, for which a QCoreApplication
// is enough.
QTEST_GUILESS_MAIN(DirectivesTest)
#include "test_directives.moc"
