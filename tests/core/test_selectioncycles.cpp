/*
 * Feeds short assembly texts to sumCycles and compares the lowest and highest cycle count, the
 * number of instructions and the flags for what could not be settled. Lines count from 0 and the
 * range includes both ends. Text outside the range matters too, since definitions and conditions
 * there decide how the selected lines are assembled. The first table runs without build values,
 * two tests pass symbol values as a build would give them, and the last table checks the wording
 * cycleSumText makes of a sum.
 */
#include <core/navigator/selectioncycles.h>

#include <QTest>

// The cycles of a few selected lines against the published 6809 and 6309
// tables, with the form the assembler would choose for each operand.
class TestSelectionCycles : public QObject {
    Q_OBJECT

private slots:
    void sumOfSelectedLines_data();
    void sumOfSelectedLines();
    void buildValuesFixTheForm();
    void buildValuesDecideConditions();
    void textBesideTheSelection_data();
    void textBesideTheSelection();
};

void TestSelectionCycles::sumOfSelectedLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("cpu6309");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("instructions");
    // "vary" when a form depends on an unknown value, "cond" when a condition
    // does, "uncounted N", "tfm N".
    QTest::addColumn<QString>("note");

    // On the 6809 both instructions take 2 cycles, 4 in all. In 6309 native mode nega takes 1,
    // which makes 3.
    const QByteArray simple = " nega\n lda #1\n";
    QTest::newRow("inherent and immediate") << simple << 0 << 1 << false << 4 << 4 << 2 << "";
    QTest::newRow("inherent and immediate, 6309 native")
        << simple << 0 << 1 << true << 3 << 3 << 2 << "";
    QTest::newRow("lines given last to first") << simple << 1 << 0 << false << 4 << 4 << 2 << "";
    QTest::newRow("an equ in the direct page is direct")
        << QByteArray("port equ $20\n lda port\n") << 0 << 1 << false << 4 << 4 << 1 << "";
    QTest::newRow("an equ elsewhere is extended")
        << QByteArray("port equ $FF20\n sta port\n") << 1 << 1 << false << 5 << 5 << 1 << "";
    QTest::newRow("an equ of an equ") << QByteArray("base equ $FF00\npia equ base+$20\n sta pia\n")
                                      << 2 << 2 << false << 5 << 5 << 1 << "";
    // A definition that refers to itself must end without a value. The load is then direct with 4
    // cycles or extended with 5.
    QTest::newRow("an equ of itself has no value")
        << QByteArray("x equ x+1\n lda x\n") << 1 << 1 << false << 4 << 5 << 1 << "vary";
    // The high byte of $FF20 equals the direct page set two lines above, so the direct form with 4
    // cycles is chosen although setdp lies outside the selection.
    QTest::newRow("setdp before the lines makes it direct")
        << QByteArray(" setdp $FF\npia equ $FF20\n lda pia\n") << 2 << 2 << false << 4 << 4 << 1
        << "";
    QTest::newRow("forced forms") << QByteArray(" lda <far\n lda >near\n") << 0 << 1 << false << 9
                                  << 9 << 2 << "";
    // On the 6809 these take 4, 5, 8, 7 and 7 cycles, 31 in all. The offset 200 is over 127 and so
    // needs 16 bits, which adds 4 cycles where 5 adds 1.
    const QByteArray indexed = " lda ,x\n lda 5,x\n lda 200,x\n lda [,x]\n lda ,x++\n";
    QTest::newRow("indexed forms") << indexed << 0 << 4 << false << 31 << 31 << 5 << "";
    QTest::newRow("indexed forms, 6309 native") << indexed << 0 << 4 << true << 29 << 29 << 5 << "";
    // The range comes from the branch being taken or not at run time, so the note stays empty and
    // formsVary must be false.
    QTest::newRow("long branch taken or not")
        << QByteArray(" lbne there\nthere nop\n") << 0 << 0 << false << 5 << 6 << 1 << "";
    // 5 cycles plus one for each byte pushed: a and b are one byte each, x is two, so 5 + 4 = 9.
    QTest::newRow("registers pushed")
        << QByteArray(" pshs a,b,x\n") << 0 << 0 << false << 9 << 9 << 1 << "";
    // In native mode the base is 4, and a, b, x and pc make 6 bytes: 4 + 6 = 10.
    QTest::newRow("registers pulled, 6309 native")
        << QByteArray(" puls a,b,x,pc\n") << 0 << 0 << true << 10 << 10 << 1 << "";
    QTest::newRow("rti with or without the entire state")
        << QByteArray(" rti\n") << 0 << 0 << false << 6 << 15 << 1 << "";
    QTest::newRow("an unknown address may be direct or extended")
        << QByteArray(" jsr far\n") << 0 << 0 << false << 7 << 8 << 1 << "vary";
    // 4 cycles plus 1 for a short offset, or plus 4 for a 16-bit one.
    QTest::newRow("an unknown offset may need 16 bits")
        << QByteArray(" ldb table,x\n") << 0 << 0 << false << 5 << 8 << 1 << "vary";
    QTest::newRow("a branch to an unknown label stays short")
        << QByteArray(" bne far\n") << 0 << 0 << false << 3 << 3 << 1 << "";
    QTest::newRow("comments, directives and labels count nothing")
        << QByteArray("* note\n org $e00\nstart fcb 1\n nop ; x\n end\n") << 0 << 4 << false << 2
        << 2 << 1 << "";
    // lde does not exist on the 6809. It adds neither cycles nor an instruction and is reported in
    // `uncounted`, leaving the 2 cycles of nop.
    QTest::newRow("a 6309 instruction on a 6809")
        << QByteArray(" lde #1\n nop\n") << 0 << 1 << false << 2 << 2 << 1 << "uncounted 1";
    QTest::newRow("a 6309 instruction on the 6309")
        << QByteArray(" lde #1\n nop\n") << 0 << 1 << true << 4 << 4 << 2 << "";
    // 6 is the fixed part. How many bytes are moved is not in the text, so the sum just reports
    // one transfer.
    QTest::newRow("tfm moves bytes on top")
        << QByteArray(" tfm x+,y+\n") << 0 << 0 << true << 6 << 6 << 1 << "tfm 1";
    QTest::newRow("CR LF line ends")
        << QByteArray(" nop\r\n sex\r\n") << 0 << 1 << false << 4 << 4 << 2 << "";
    QTest::newRow("CR line ends, as a CoCo writes them")
        << QByteArray(" nop\r mul\r sex\r") << 1 << 2 << false << 13 << 13 << 2 << "";
    QTest::newRow("an equ below its use")
        << QByteArray(" lda port\nport equ $20\n") << 0 << 0 << false << 4 << 4 << 1 << "";
    QTest::newRow("a block left out counts nothing")
        << QByteArray("flag equ 0\n if flag\n nop\n else\n mul\n endc\n") << 0 << 5 << false << 11
        << 11 << 1 << "";
    // The inner condition is true but lies in a block left out, so it must not bring mul back into
    // the count.
    QTest::newRow("a block inside one left out")
        << QByteArray(" if 0\n if 1\n mul\n endc\n endc\n nop\n") << 0 << 5 << false << 2 << 2 << 1
        << "";
    QTest::newRow("an equ in a block left out defines nothing")
        << QByteArray(" if 0\nport equ $20\n else\nport equ $FF20\n endc\n lda port\n") << 5 << 5
        << false << 5 << 5 << 1 << "";
    // The assembler takes a name as defined only below its definition.
    QTest::newRow("ifdef of a label above and one further down")
        << QByteArray(
               "early nop\n ifdef early\n mul\n endc\n ifdef later\n sex\n endc\nlater nop\n")
        << 1 << 6 << false << 11 << 11 << 1 << "";
    // Without build values DEBUG is taken as not defined, so mul counts, and the sum is marked as
    // depending on a condition.
    QTest::newRow("ifndef of a name only a build knows")
        << QByteArray(" ifndef DEBUG\n mul\n endc\n") << 0 << 2 << false << 11 << 11 << 1 << "cond";
    // With `size` unknown both branches are counted, 11 + 2 = 13 cycles in 2 instructions, and the
    // sum is marked.
    QTest::newRow("if on a value only a build knows")
        << QByteArray(" if size-4\n mul\n else\n nop\n endc\n") << 0 << 4 << false << 13 << 13 << 2
        << "cond";
    QTest::newRow("os9 system call")
        << QByteArray(" os9 $06\n") << 0 << 0 << false << 20 << 20 << 1 << "";
}

void TestSelectionCycles::sumOfSelectedLines()
{
    QFETCH(QByteArray, text);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, cpu6309);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, instructions);
    QFETCH(QString, note);
    const CycleSum sum = sumCycles(text, first, last, cpu6309);
    QCOMPARE(sum.instructions, instructions);
    QCOMPARE(sum.minimum, minimum);
    QCOMPARE(sum.maximum, maximum);
    // A row has at most one note, so the flags and counts it does not name are checked to be false
    // or 0.
    QCOMPARE(sum.formsVary, note == QLatin1String("vary"));
    QCOMPARE(sum.conditionsVary, note == QLatin1String("cond"));
    QCOMPARE(
        sum.uncounted, note.startsWith(QLatin1String("uncounted ")) ? note.mid(10).toInt() : 0);
    QCOMPARE(sum.transfers, note.startsWith(QLatin1String("tfm ")) ? note.mid(4).toInt() : 0);
}

void TestSelectionCycles::buildValuesFixTheForm()
{
    // After a build the values are known: one form, one count, local labels by their full name.
    const QByteArray text = "main jsr far\n ldb .table,x\n";
    // $1234 is outside the direct page, so jsr is extended with 8 cycles. The local .table is
    // found as main.table, and $3000 needs a 16-bit offset: 4 + 4 = 8.
    const CycleSum sum = sumCycles(text, 0, 1, false, {{"far", 0x1234}, {"main.table", 0x3000}});
    QCOMPARE(sum.minimum, 8 + 8);
    QCOMPARE(sum.maximum, 8 + 8);
    QVERIFY(!sum.formsVary);
}

void TestSelectionCycles::buildValuesDecideConditions()
{
    // A build's symbols name everything defined: a name missing from them is not.
    const QByteArray text = " ifdef DEBUG\n mul\n endc\n if level-1\n sex\n endc\n nop\n";
    // DEBUG is not among the symbols, so mul is out, and level-1 is 0, so sex is out. That leaves
    // nop with 2 cycles and nothing undecided.
    const CycleSum sum = sumCycles(text, 0, 6, false, {{"level", 1}});
    QCOMPARE(sum.instructions, 1);
    QCOMPARE(sum.minimum, 2);
    QVERIFY(!sum.conditionsVary);
}

void TestSelectionCycles::textBesideTheSelection_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("cpu6309");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one count") << QByteArray(" nop\n nop\n") << false
                               << "4 cycles in 2 instructions (6809)";
    QTest::newRow("a range, 6309")
        << QByteArray(" lbeq out\n") << true << "5 to 6 cycles in 1 instruction (6309 native)";
    QTest::newRow("forms not yet known") << QByteArray(" jmp far\n") << false
                                         << "3 to 4 cycles in 1 instruction (6809)\n"
                                            "Some forms depend on values known after a build";
    QTest::newRow("conditions not yet known")
        << QByteArray(" ifdef DEBUG\n nop\n endc\n") << false
        << "2 cycles in 1 instruction (6809)\n"
           "Some lines depend on conditions known after a build";
    // With no instruction counted the text is empty, not "0 cycles".
    QTest::newRow("no instruction") << QByteArray("* only a comment\n") << false << "";
}

void TestSelectionCycles::textBesideTheSelection()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, cpu6309);
    QFETCH(QString, expected);
    QCOMPARE(cycleSumText(sumCycles(text, 0, 5, cpu6309), cpu6309), expected);
}

QTEST_GUILESS_MAIN(TestSelectionCycles)
#include "test_selectioncycles.moc"
