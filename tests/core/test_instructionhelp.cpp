/*
 * Compares the help text for instructions and symbols with fixed expected lines. An instruction's
 * help starts with its meaning and its condition codes, followed by a line for each addressing
 * mode with opcode and cycles, and each part has its own table of rows. Other tests ask for help
 * by position in a source line, where the same word may be a mnemonic, a label, an operand or a
 * comment. The symbol test builds a small index by hand and reads its definition and value back.
 */
#include <core/navigator/instructionhelp.h>

#include <cpu/instructionnotes.h>
#include <cpu/instructiontable.h>

#include <QTest>

// The help texts against the published cycle tables of the 6809 and the 6309.
class TestInstructionHelp : public QObject {
    Q_OBJECT

private slots:
    void modeFamiliesShowOpcodeAndCycles_data();
    void modeFamiliesShowOpcodeAndCycles();
    void meaningAndFlags_data();
    void meaningAndFlags();
    void sixThreeOhNineFamilies_data();
    void sixThreeOhNineFamilies();
    void everyMnemonicHasMeaningAndFlags();
    void unknownWordsHaveNoHelp();
    void onlyTheInstructionFieldHasHelp_data();
    void onlyTheInstructionFieldHasHelp();
    void symbolShowsDefinitionAndValue();
};

// The expected lines are complete, padding included, so a change of column width in the help
// breaks each row here. Mnemonics come in both cases, as LDA and lda, since the lookup must not
// depend on it.
void TestInstructionHelp::modeFamiliesShowOpcodeAndCycles_data()
{
    QTest::addColumn<QByteArray>("mnemonic");
    QTest::addColumn<bool>("cpu6309");
    QTest::addColumn<QString>("line"); // the mode's line of the help

    QTest::newRow("inherent") << QByteArray("mul") << false << "inherent             3D      11";
    QTest::newRow("immediate") << QByteArray("LDA") << false << "immediate            86      2";
    // With the 6309 chosen the cycles are a pair, the second number being native mode: 4 / 3. For
    // the 6809 a single number stands there.
    QTest::newRow("direct, 6309 native")
        << QByteArray("lda") << true << "direct               96      4 / 3";
    QTest::newRow("extended") << QByteArray("jsr") << false << "extended             BD      8";
    // The plus says that more cycles come on top, here depending on the indexed form; for pshs
    // they depend on the registers pushed.
    QTest::newRow("indexed has extras")
        << QByteArray("ldx") << false << "indexed              AE      5+";
    QTest::newRow("relative") << QByteArray("bne") << false << "relative             26      3";
    // Instructions behind a prefix show both bytes, 10 27, in the same opcode column.
    QTest::newRow("long conditional branch, page 10")
        << QByteArray("lbeq") << false << "long relative        10 27   5+";
    QTest::newRow("register list")
        << QByteArray("pshs") << false << "register list        34      5+";
    QTest::newRow("register pair, 6309 native")
        << QByteArray("tfr") << true << "register pair        1F      6 / 4";
}

void TestInstructionHelp::modeFamiliesShowOpcodeAndCycles()
{
    QFETCH(QByteArray, mnemonic);
    QFETCH(bool, cpu6309);
    QFETCH(QString, line);
    const QStringList lines = instructionHelp(mnemonic, cpu6309).split('\n');
    // The list must hold an element equal to the whole line; a part of a line is not enough. On
    // failure the complete help is printed.
    QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
}

void TestInstructionHelp::meaningAndFlags_data()
{
    QTest::addColumn<QByteArray>("mnemonic");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("flags");

    QTest::newRow("load") << QByteArray("ldd") << "LDD: Load D from memory"
                          << "Condition codes changed: N Z V";
    QTest::newRow("8-bit add") << QByteArray("adda")
                               << "ADDA: Add memory to A (H only for 8-bit registers)"
                               << "Condition codes changed: H N Z V C";
    QTest::newRow("accumulator form") << QByteArray("clrb") << "CLRB: Clear to zero B"
                                      << "Condition codes changed: N Z V C";
    QTest::newRow("long branch") << QByteArray("lbra") << "LBRA: Long branch always"
                                 << "Condition codes changed: none";
    QTest::newRow("multiply") << QByteArray("mul") << "MUL: Multiply A by B (unsigned) into D"
                              << "Condition codes changed: Z C";
    // The meaning is shared with adda and still mentions H, but the flag line is worked out for
    // the register: adda lists H, addd does not.
    QTest::newRow("16-bit add leaves the half carry")
        << QByteArray("addd") << "ADDD: Add memory to D (H only for 8-bit registers)"
        << "Condition codes changed: N Z V C";
    // The same holds for the lea family: its text speaks of Z for X and Y, and for S the line has
    // to say none.
    QTest::newRow("leas sets no flag")
        << QByteArray("leas") << "LEAS: Load the effective address into S (Z only for X and Y)"
        << "Condition codes changed: none";
}

// One row per family of the 6309's own instructions, from Hitachi's tables.
void TestInstructionHelp::sixThreeOhNineFamilies_data()
{
    QTest::addColumn<QByteArray>("mnemonic");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("flags");

    QTest::newRow("logic on memory")
        << QByteArray("aim") << "AIM: AND the immediate byte into memory"
        << "Condition codes changed: N Z V";
    QTest::newRow("bit test of memory")
        << QByteArray("tim")
        << "TIM: Bit test: AND of the immediate byte and memory, setting flags only"
        << "Condition codes changed: N Z V";
    QTest::newRow("register to register")
        << QByteArray("subr") << "SUBR: Subtract the first register from the second"
        << "Condition codes changed: N Z V C";
    QTest::newRow("register compare")
        << QByteArray("cmpr") << "CMPR: Compare the second register with the first"
        << "Condition codes changed: N Z V C";
    QTest::newRow("W on a stack") << QByteArray("pulsw") << "PULSW: Pull W from the S stack"
                                  << "Condition codes changed: none";
    QTest::newRow("register bit from memory")
        << QByteArray("bieor")
        << "BIEOR: Exclusive OR of the inverted memory bit into a bit of CC, A or B"
        << "Condition codes changed: none";
    QTest::newRow("block move")
        << QByteArray("tfm")
        << "TFM: Transfer W bytes from memory to memory, W counting down to zero"
        << "Condition codes changed: none";
    QTest::newRow("mode register test")
        << QByteArray("bitmd")
        << "BITMD: Bit test of the mode register MD: Z from the trap bits tested, which clear"
        << "Condition codes changed: Z";
    QTest::newRow("divide") << QByteArray("divd")
                            << "DIVD: Divide D by a memory byte (signed): quotient in B, "
                               "remainder in A"
                            << "Condition codes changed: N Z V C";
    QTest::newRow("multiply") << QByteArray("muld") << "MULD: Multiply D by memory (signed) into Q"
                              << "Condition codes changed: N Z V C";
    // F is an 8-bit register, so H is listed here, while the 16-bit W in the next row goes without
    // it.
    QTest::newRow("E and F accumulators")
        << QByteArray("addf") << "ADDF: Add memory to F (H only for 8-bit registers)"
        << "Condition codes changed: H N Z V C";
    QTest::newRow("W accumulator")
        << QByteArray("addw") << "ADDW: Add memory to W (H only for 8-bit registers)"
        << "Condition codes changed: N Z V C";
    QTest::newRow("D inherent") << QByteArray("negd") << "NEGD: Negate (twos' complement) D"
                                << "Condition codes changed: N Z V C";
    QTest::newRow("32 bits") << QByteArray("ldq") << "LDQ: Load Q from memory"
                             << "Condition codes changed: N Z V";
}

void TestInstructionHelp::sixThreeOhNineFamilies()
{
    QFETCH(QByteArray, mnemonic);
    QFETCH(QString, meaning);
    QFETCH(QString, flags);
    // These mnemonics need the 6309 switched on. Without it the help for one of them is a single
    // sentence, as unknownWordsHaveNoHelp() shows for ldw.
    const QStringList lines = instructionHelp(mnemonic, true).split('\n');
    // value() gives an empty string for a line that is not there, so help that is too short fails
    // the comparison instead of stopping the program.
    QCOMPARE(lines.value(0), meaning);
    QCOMPARE(lines.value(1), flags);
}

void TestInstructionHelp::everyMnemonicHasMeaningAndFlags()
{
    // Walks the whole table, so a new instruction without a note fails here. The flags may not be
    // empty even for an instruction that changes none. The mnemonic is also the failure message,
    // which has to end in a zero byte.
    for (const cpu::Instruction& row : cpu::instructionTable()) {
        const cpu::InstructionNote note = cpu::instructionNote(row.mnemonic);
        QVERIFY2(!note.meaning.empty() && !note.flags.empty(), row.mnemonic.data());
    }
}

void TestInstructionHelp::meaningAndFlags()
{
    QFETCH(QByteArray, mnemonic);
    QFETCH(QString, meaning);
    QFETCH(QString, flags);
    const QStringList lines = instructionHelp(mnemonic, false).split('\n');
    QCOMPARE(lines.value(0), meaning);
    QCOMPARE(lines.value(1), flags);
}

void TestInstructionHelp::unknownWordsHaveNoHelp()
{
    // A word that is no mnemonic gives an empty text, which callers can tell from the sentence
    // given for a 6309 instruction.
    QVERIFY(instructionHelp("start", false).isEmpty());
    // A 6309 instruction in a 6809 source says so instead of listing modes it lacks.
    QCOMPARE(instructionHelp("ldw", false), QString("LDW: an instruction of the 6309 only"));
    QVERIFY(instructionHelp("ldw", true).contains("immediate            10 86   4 / 4"));
}

// The mouse on a mnemonic's name shows its help only where the assembler reads an instruction.
void TestInstructionHelp::onlyTheInstructionFieldHasHelp_data()
{
    QTest::addColumn<QByteArray>("line");
    // The column counts from 0. In "loop  com  count" the mnemonic covers columns 6 to 8, so 7 is
    // its middle letter.
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("help");
    QTest::newRow("the mnemonic") << QByteArray("loop  com  count") << 7 << true;
    QTest::newRow("its first letter") << QByteArray(" clra") << 1 << true;
    // A word starting in column 0 is a label, even when it is spelled like an instruction.
    QTest::newRow("a label named like one") << QByteArray("com   nop") << 1 << false;
    QTest::newRow("in the operand") << QByteArray("  lda  #com") << 9 << false;
    QTest::newRow("in a comment after the operand")
        << QByteArray("  lda  #1   com the byte") << 12 << false;
    // rts takes no operand, so what follows it is already a comment. After lda in the row above,
    // the comment starts only behind the operand.
    QTest::newRow("after an instruction without operand")
        << QByteArray("  rts  com is next") << 8 << false;
    QTest::newRow("a comment line") << QByteArray("* com the byte") << 3 << false;
    QTest::newRow("an indented comment") << QByteArray("   * com it") << 6 << false;
    QTest::newRow("a comment after a label") << QByteArray("here ; com it") << 8 << false;
}

void TestInstructionHelp::onlyTheInstructionFieldHasHelp()
{
    QFETCH(QByteArray, line);
    QFETCH(int, column);
    QFETCH(bool, help);
    // Only whether there is help is compared, not its text. The 6809 is enough, since the
    // mnemonics used exist there.
    QCOMPARE(!instructionHelpAt(line, column, false).isEmpty(), help);
}

void TestInstructionHelp::symbolShowsDefinitionAndValue()
{
    SymbolIndex index;
    index.setFile("/p/defs.inc", scanSourceSymbols("\r\nSCREEN  equ $0400\r\n"));
    // The value is shown in hex and decimal: $0400 is 4 times 256, which is 1024.
    index.setValues({{"SCREEN", 0x400}});
    QCOMPARE(symbolHelp(index, "SCREEN", {}),
        QString("SCREEN  defined in defs.inc(2)\nSCREEN  equ $0400\nvalue: $0400 (1024)"));
    QVERIFY(symbolHelp(index, "nowhere", {}).isEmpty());
}

QTEST_GUILESS_MAIN(TestInstructionHelp)
#include "test_instructionhelp.moc"
