// Sources written for LWASM (and a09) assemble as those assemblers assemble them: pragmas, local
// names, symbol case, forward references and zero offsets. zasm09's own rules stay as they were.
#include "assembletext.h"

#include <QTest>

using zasm::Dialect;
// Assembles short sources under a chosen dialect and compares the bytes, the error or the warnings
// that come out. Each of the three table tests has a _data function that fills its rows, and
// passes each row to assembleRow(), which puts the org line in front and calls assembleIn(). The
// last test calls assembleIn() itself, since it is about what one pass may leave behind for the
// next. Declaring the metatype lets a Dialect be a column of these tables.
Q_DECLARE_METATYPE(zasm::Dialect)

class LwasmCompatTest : public QObject {
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
    void refuses_data();
    void refuses();
    void warns_data();
    void warns();
    void pragmasOfAPassDoNotReachTheNext();
};

namespace {

// Each source is assembled after an org $1000 line, so its first line is line 2.
void row(const char* name, Dialect dialect, const char* source, const char* hex,
    const char* pragmas = "", bool cpu6309 = false)
{
    QTest::newRow(name) << dialect << QByteArray(source) << QByteArray::fromHex(hex)
                        << QByteArray(pragmas) << cpu6309;
}

// Columns for encodes() only; refuses_data() and warns_data() declare their own. QFETCH finds a
// column by its name, so the names must match the variables there.
void columns()
{
    QTest::addColumn<Dialect>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("pragmas");
    QTest::addColumn<bool>("cpu6309");
}

Assembled assembleRow(
    Dialect dialect, const QByteArray& source, const QByteArray& pragmas, bool cpu6309)
{
    // With org $1000 in front, the code starts at $1000, the address from which the branch and pcr
    // offsets below are worked out.
    return assembleIn(dialect, " org $1000\n" + source, cpu6309, pragmas.constData());
}

constexpr auto Z = Dialect::Zasm09;
constexpr auto L = Dialect::Lwasm;
constexpr auto A = Dialect::A09;

} // namespace

void LwasmCompatTest::encodes_data()
{
    columns();

    // Zero offsets: LWASM reads the digit 0 as the 5-bit zero offset.
    row("zasm09: 0,x has no offset", Z, " lda 0,x\n", "a684");
    row("zasm09: [0,x] has no offset", Z, " lda [0,x]\n", "a694");
    // Postbyte 00 is a 5-bit offset of 0 from X, and 84 is X with no offset. Both reach the same
    // address in the same length, so only a comparison of bytes tells them apart.
    row("lwasm: 0,x is the 5-bit zero", L, " lda 0,x\n", "a600");
    // How the zero is written decides, not its value: 00 here and 1-1 below also come to 0, yet
    // get the form without an offset.
    row("lwasm: 00,x has no offset", L, " lda 00,x\n", "a684");
    row("lwasm: 1-1,x has no offset", L, " lda 1-1,x\n", "a684");
    // Indirect indexing has no 5-bit offset on the 6809, so the kept zero needs the 8-bit form:
    // postbyte 98, then 00.
    row("lwasm: [0,x] is the 8-bit zero", L, " lda [0,x]\n", "a69800");
    row("lwasm: aim #0;0,u", L, " aim #0;0,u\n", "620040", "", true);
    // Mind the sense of the name: noindex0tonone is what drops the zero offset (84), and
    // index0tonone is what keeps it (00), as the opt row under zasm09 shows.
    row("lwasm noindex0tonone: 0,x has no offset", L, " lda 0,x\n", "a684", "noindex0tonone");
    // A size forced with < comes before both rules: the zero gets a byte of its own, 88 00.
    row("lwasm: forced 8-bit zero wins", L, " lda <0,x\n", "a68800");
    row("a09: 0,x is the 5-bit zero", A, " lda 0,x\n", "a600");
    row("a09: 00,x has no offset", A, " lda 00,x\n", "a684");

    // W has no 5- or 8-bit offsets: every zero takes the form without an offset.
    row("zasm09: ldd 0,w", Z, " ldd 0,w\n", "ec8f", "", true);
    row("zasm09: ldd [0,w]", Z, " ldd [0,w]\n", "ec90", "", true);
    row("zasm09: ldd zero,w", Z, "zero equ 0\n ldd zero,w\n", "ec8f", "", true);
    // The symbol is not yet known where it is used, but the choice must still follow its final
    // value, 0.
    row("zasm09: ldd forward zero,w", Z, " ldd zero,w\nzero equ 0\n", "ec8f", "", true);
    // A forced 16-bit offset is kept even when it is 0: AF 0000 in place of 8F.
    row("zasm09: ldd >0,w keeps 16 bits", Z, " ldd >0,w\n", "ecaf0000", "", true);
    row("zasm09: ldd 10,w", Z, " ldd 10,w\n", "ecaf000a", "", true);
    row("lwasm: ldd 0,w", L, " ldd 0,w\n", "ec8f", "", true);
    row("lwasm: ldd [0,w]", L, " ldd [0,w]\n", "ec90", "", true);
    row("a09: ldd 0,w", A, " ldd 0,w\n", "ec8f", "", true);

    // Forward references take the largest form under forwardrefmax; backward the shortest.
    row("lwasm: forward extended", L, " lda fw\nfw equ $10\n", "b60010");
    // Same value as in the row above, $10; only the order of definition differs. Known in time, it
    // becomes a direct address (96), otherwise an extended one (B6).
    row("lwasm: backward direct", L, "bk equ $10\n lda bk\n", "9610");
    row("lwasm: forward 16-bit offset", L, " lda fw,x\nfw equ 4\n", "a6890004");
    row("lwasm: backward 5-bit offset", L, "bk equ 4\n lda bk,x\n", "a604");
    // The long form takes 4 bytes and fw follows at once, so the distance from the end of the
    // instruction is 0. An 8-bit offset would do, but fw lies ahead.
    row("lwasm: forward 16-bit pcr", L, " leax fw,pcr\nfw nop\n", "308d000012");
    // leax starts at $1001 and ends at $1004, so bk at $1000 is 4 bytes back: FC.
    row("lwasm: backward 8-bit pcr", L, "bk nop\n leax bk,pcr\n", "12308cfc");
    row("lwasm: < forces direct on a forward one", L, " lda <fw\nfw equ $10\n", "9610");
    // << asks for the shortest form, 5 bits within the postbyte, while a single < in the next row
    // takes a separate offset byte.
    row("lwasm: << forces the 5-bit offset", L, " lda <<fw,x\nfw equ 4\n", "a604");
    row("lwasm: < forces the 8-bit offset", L, " lda <fw,x\nfw equ 4\n", "a68804");
    // Both uses shrink to what the value 4 needs: direct 96 04 and the 5-bit offset A6 04.
    row("lwasm noforwardrefmax: shortest", L, " lda fw\n lda fw,x\nfw equ 4\n", "9604a604",
        "noforwardrefmax");
    row("zasm09: forward direct", Z, " lda fw\nfw equ $10\n", "9610");
    row("zasm09: forward 5-bit offset", Z, " lda fw,x\nfw equ 4\n", "a604");

    // pcaspcr: ,pc is read as ,pcr.
    row("lwasm: ,pc takes the value as an offset", L, "bk nop\n leax >bk,pc\n", "12308d1000");
    row("lwasm pcaspcr: ,pc takes it as the target", L, "bk nop\n leax >bk,pc\n", "12308dfffb",
        "pcaspcr");

    // Local names: @, ? or $ anywhere; the scope ends at a blank line only.
    row("lwasm: a label does not end the scope", L, "a@ nop\nouter nop\n bra a@\n", "121220fc");
    // Both halves must give the same bytes: each bra goes back 3 (FD) to the a@ of its own scope,
    // and the second a@ is not a duplicate.
    row("lwasm: a blank line starts a new scope", L, "a@ nop\n bra a@\n\na@ nop\n bra a@\n",
        "1220fd1220fd");
    // A line holding only spaces and tabs counts as blank.
    row("lwasm: an all-blank line starts one too", L, "a@ nop\n bra a@\n  \t\na@ nop\n bra a@\n",
        "1220fd1220fd");
    // The first bra goes back 4 to l?p (FC) and the second 3 to l$p (FD), so both names are used
    // across the two scopes.
    row("lwasm: ? and $ make a name local", L,
        "l?p nop\nl$p nop\n bra l?p\n\nl?p nop\nl$p nop\n bra l$p\n", "121220fc121220fd");
    row("lwasm nodollarlocal: $ names are global", L, "l$p nop\n\n bra l$p\n", "1220fd",
        "nodollarlocal");
    row("lwasm dollarnotlocal: the same", L, "l$p nop\n\n bra l$p\n", "1220fd", "dollarnotlocal");
    // The bra ends at $1006 and goes back 3 to the second .l at $1003. The first .l at $1001 would
    // give FB.
    row("zasm09: a label ends the scope of .names", Z,
        "one nop\n.l nop\ntwo nop\n.l nop\n bra .l\n",
        "12121212"
        "20fd");
    row("zasm09: a blank line does not", Z, "one nop\n.l nop\n\n bra .l\n", "121220fd");

    // Symbol case: a symbol defined under nosymbolcase answers to any case.
    row("lwasm nosymbolcase", L, "Foo equ 5\n lda #FOO\n lda #foo\n", "86058605", "nosymbolcase");
    // When FOO is first met, no symbol of any spelling is known; the match with foo has to be made
    // once the definition has been read.
    row("lwasm nosymbolcase, used before it is defined", L, " lda #FOO\nfoo equ 5\n", "8605",
        "nosymbolcase");
    // symbolcase is back in force when FOO is used, yet it matches: the setting at the definition
    // counts, not the one at the use.
    row("pragma nosymbolcase in the source", L,
        " pragma nosymbolcase\nFoo equ 5\n pragma symbolcase\n lda #FOO\n", "8605");
    row("ifdef finds any case", L, "Foo equ 5\n ifdef FOO\n nop\n endif\n", "12", "nosymbolcase");
    row("nosymbolcase: a long name in another case", L,
        "AVeryLongSymbolNameIndeed equ 5\n lda #averylongsymbolnameINDEED\n", "8605",
        "nosymbolcase");
    row("nosymbolcase: a local name in another case", L, "Top nop\nloop@ nop\n bra LOOP@\n",
        "121220fd", "nosymbolcase");

    // Pragmas in the source.
    row("*pragma comment line", L, "*pragma noindex0tonone\n lda 0,x\n", "a684");
    row("opt under lwasm", L, " opt noindex0tonone\n lda 0,x\n", "a684");
    row("opt under zasm09 applies known names", Z, " opt index0tonone\n opt l,c\n lda 0,x\n",
        "a600");
    row("--pragma=index0tonone under zasm09", Z, " lda 0,x\n", "a600", "index0tonone");
    row("opt pcaspcr under zasm09", Z, "bk nop\n opt pcaspcr\n leax >bk,pc\n", "12308dfffb");
    row("*pragmapush and *pragmapop", L,
        "*pragmapush index0tonone\n pragma noindex0tonone\n lda 0,x\n"
        "*pragmapop index0tonone\n lda 0,x\n",
        "a684a600");
    // Two settings are pushed and changed but only pcaspcr is popped. So noindex0tonone stays in
    // force (A684), while ,pc again takes $1000 as a plain offset.
    row("pragmapop restores only the names it gives", L,
        " pragmapush index0tonone,pcaspcr\n pragma noindex0tonone,pcaspcr\n"
        " pragmapop pcaspcr\nbk lda 0,x\n leax >bk,pc\n",
        "a684"
        "308d1000");
    row("a pragma in a false condition is not applied", L,
        " if 0\n pragma noindex0tonone\n*pragma noindex0tonone\n endif\n lda 0,x\n", "a600");
    row("pragma 6309", L, " pragma 6309\n ldw #1\n", "10860001");
    row("6309 in the list of pragmas given", L, " ldw #1\n", "10860001", "nosymbolcase,6309");

    // condundefzero: an undefined symbol in a condition is 0.
    row("condundefzero: undefined is false", L, " if NOSUCH\n nop\n else\n rts\n endif\n", "39",
        "condundefzero");
    row("condundefzero: a defined one counts", L, "YES equ 1\n if YES\n nop\n endif\n", "12",
        "condundefzero");
}

void LwasmCompatTest::encodes()
{
    QFETCH(Dialect, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, pragmas);
    QFETCH(bool, cpu6309);
    const Assembled a = assembleRow(dialect, source, pragmas, cpu6309);
    // Errors are checked first, so a source that failed shows its messages and not just a
    // difference in bytes.
    QVERIFY2(a.errors.isEmpty(), qPrintable(a.errors.join('\n')));
    QCOMPARE(a.bytes.toHex(), bytes.toHex());
}

void LwasmCompatTest::refuses_data()
{
    QTest::addColumn<Dialect>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("pragmas");
    QTest::addColumn<QString>("message");
    QTest::newRow("symbolcase by default")
        << L << QByteArray("Foo equ 5\n lda #FOO\n") << QByteArray()
        << "undefined symbol 'FOO' ('Foo' differs only in case: symbols tell capitals from small "
           "letters unless --pragma=nosymbolcase is given)";
    // The earlier nosymbolcase was switched off before Foo was defined, so it must leave no trace
    // on the symbol. Only the start of the hint is given here; the row above has it in full.
    QTest::newRow("nosymbolcase only where it was in force")
        << L << QByteArray(" pragma nosymbolcase\n pragma symbolcase\nFoo equ 5\n lda #FOO\n")
        << QByteArray() << "undefined symbol 'FOO' ('Foo' differs only in case";
    QTest::newRow("a local name does not outlive a blank line")
        << L << QByteArray("a@ nop\n\n bra a@\n") << QByteArray() << "undefined symbol 'a@'";
    QTest::newRow("an undefined symbol in a condition without condundefzero")
        << L << QByteArray(" if NOSUCH\n endif\n") << QByteArray() << "undefined symbol 'NOSUCH'";
    // The names have the same length and differ in the last letter, so ignoring case must not
    // become a looser match.
    QTest::newRow("nosymbolcase: a name that differs in more than case")
        << L << QByteArray("FooBar equ 5\n lda #FOOBAZ\n") << QByteArray("nosymbolcase")
        << "undefined symbol 'FOOBAZ'";
    QTest::newRow("pragma 6809 takes the 6309 back")
        << L << QByteArray(" pragma 6309\n pragma 6809\n ldw #1\n") << QByteArray()
        << "'ldw' is a 6309 instruction";
    // Under zasm09 '?' does not make a name local, so the blank line changes nothing and the
    // second l?p is a duplicate. Under LWASM's rules this would be two scopes.
    QTest::newRow("zasm09 keeps its rule for ? names")
        << Z << QByteArray("l?p nop\n\n bra l?p\nl?p nop\n") << QByteArray()
        << "symbol 'l?p' is already defined";
}

void LwasmCompatTest::refuses()
{
    QFETCH(Dialect, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, pragmas);
    QFETCH(QString, message);
    const Assembled a = assembleRow(dialect, source, pragmas, false);
    // The message may stand anywhere among the errors, since one fault can lead to others.
    QVERIFY2(a.errors.join('\n').contains(message), qPrintable(a.errors.join('\n')));
}

void LwasmCompatTest::warns_data()
{
    QTest::addColumn<Dialect>("dialect");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("unknown name in pragma")
        << L << QByteArray(" pragma nosuch,pcaspcr\n nop\n")
        << QStringList{"main.asm:2: unknown pragma 'nosuch' ignored"};
    QTest::newRow("unknown name in pragma under zasm09")
        << Z << QByteArray(" pragma nosuch\n nop\n")
        << QStringList{"main.asm:2: unknown pragma 'nosuch' ignored"};
    QTest::newRow("opt words under lwasm")
        << L << QByteArray(" opt l\n") << QStringList{"main.asm:2: unknown pragma 'l' ignored"};
    QTest::newRow("opt words under zasm09 are silent")
        << Z << QByteArray(" opt l,c\n") << QStringList{};
    QTest::newRow("*pragma under zasm09 is a comment")
        << Z << QByteArray("*pragma nosuch\n") << QStringList{};
    // A stray pop is only a warning: warns() also requires that the source assembles without
    // errors.
    QTest::newRow("pop without a push")
        << L << QByteArray("*pragmapop pcaspcr\n")
        << QStringList{"main.asm:2: pragma 'pcaspcr' popped without a push"};
}

void LwasmCompatTest::warns()
{
    QFETCH(Dialect, dialect);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, warnings);
    const Assembled a = assembleRow(dialect, source, "", false);
    QVERIFY2(a.errors.isEmpty(), qPrintable(a.errors.join('\n')));
    // The whole list is compared, so a warning repeated by a later pass would fail too.
    QCOMPARE(a.warnings, warnings);
}

// A pragma set late in the source must not change how the first lines of the next pass read,
// or the passes would never agree.
void LwasmCompatTest::pragmasOfAPassDoNotReachTheNext()
{
    const Assembled a =
        assembleIn(L, " org $1000\n lda 0,x\n lda fw,x\n pragma noindex0tonone\nfw equ 4\n");
    QVERIFY2(a.errors.isEmpty(), qPrintable(a.errors.join('\n')));
    QCOMPARE(a.bytes.toHex(), QByteArray("a600a6890004"));
}

QTEST_GUILESS_MAIN(LwasmCompatTest)
#include "test_lwasmcompat.moc"
