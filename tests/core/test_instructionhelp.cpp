#include "navigator/instructionhelp.h"

#include <QTest>

// The help texts against the published cycle tables of the 6809 and the 6309.
class TestInstructionHelp : public QObject {
    Q_OBJECT

private slots:
    void modeFamiliesShowOpcodeAndCycles_data();
    void modeFamiliesShowOpcodeAndCycles();
    void meaningAndFlags_data();
    void meaningAndFlags();
    void unknownWordsHaveNoHelp();
    void symbolShowsDefinitionAndValue();
};

void TestInstructionHelp::modeFamiliesShowOpcodeAndCycles_data()
{
    QTest::addColumn<QByteArray>("mnemonic");
    QTest::addColumn<bool>("cpu6309");
    QTest::addColumn<QString>("line"); // the mode's line of the help

    QTest::newRow("inherent") << QByteArray("mul") << false << "inherent             3D      11";
    QTest::newRow("immediate") << QByteArray("LDA") << false << "immediate            86      2";
    QTest::newRow("direct, 6309 native")
        << QByteArray("lda") << true << "direct               96      4 / 3";
    QTest::newRow("extended") << QByteArray("jsr") << false << "extended             BD      8";
    QTest::newRow("indexed has extras")
        << QByteArray("ldx") << false << "indexed              AE      5+";
    QTest::newRow("relative") << QByteArray("bne") << false << "relative             26      3";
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
    QVERIFY(instructionHelp("start", false).isEmpty());
    // A 6309 instruction in a 6809 source says so instead of listing modes it lacks.
    QCOMPARE(instructionHelp("ldw", false), QString("LDW: an instruction of the 6309 only"));
    QVERIFY(instructionHelp("ldw", true).contains("immediate            10 86   4 / 4"));
}

void TestInstructionHelp::symbolShowsDefinitionAndValue()
{
    SymbolIndex index;
    index.setFile("/p/defs.inc", scanSourceSymbols("\r\nSCREEN  equ $0400\r\n"));
    index.setValues({{"SCREEN", 0x400}});
    QCOMPARE(symbolHelp(index, "SCREEN", {}),
        QString("SCREEN  defined in defs.inc(2)\nSCREEN  equ $0400\nvalue: $0400 (1024)"));
    QVERIFY(symbolHelp(index, "nowhere", {}).isEmpty());
}

QTEST_GUILESS_MAIN(TestInstructionHelp)
#include "test_instructionhelp.moc"
