#include <core/debug/disassemblystart.h>

#include <QtTest>

#include <vector>

// Disassembly backwards from PC: the start found decodes into PC.
class DisassemblyStartTest : public QObject {
    Q_OBJECT
private slots:
    void startDecodesIntoPc_data()
    {
        QTest::addColumn<QByteArray>("code"); // at $1000, zero bytes before it
        QTest::addColumn<int>("pc");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("start");
        // LDX #$1234 / LDA #$8E / NOP
        const QByteArray straight = QByteArray::fromHex("8e1234868e12");
        QTest::newRow("three instructions back") << straight << 0x1006 << 3 << 0x1000;
        QTest::newRow("one instruction back") << straight << 0x1006 << 1 << 0x1005;
        QTest::newRow("fewer there than asked") << straight << 0x0004 << 5 << 0x0000;
        QTest::newRow("nothing before address zero") << straight << 0x0000 << 3 << 0x0000;
        // LDA #$8E / LDX #$1234 / NOP: from $1001 the operand decodes as
        // LDX #$8E12, PSHS and also lands on PC, out of step with the code.
        QTest::newRow("an operand that looks like an opcode")
            << QByteArray::fromHex("868e8e123412") << 0x1006 << 3 << 0x1000;
    }
    void startDecodesIntoPc()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, pc);
        QFETCH(int, before);
        QFETCH(int, start);
        std::vector<std::uint8_t> memory(0x10000, 0);
        std::copy(code.begin(), code.end(), memory.begin() + 0x1000);
        const std::uint16_t found =
            disassemblyStartBefore(memory.data(), std::uint16_t(pc), before, cpu::Cpu::M6809);
        QCOMPARE(int(found), start);
        const QList<std::uint16_t> starts =
            instructionStarts(memory.data(), found, std::uint16_t(pc), cpu::Cpu::M6809);
        QCOMPARE(int(starts.last()), pc);
        QVERIFY(starts.size() - 1 <= before);
    }
};

QTEST_GUILESS_MAIN(DisassemblyStartTest)
#include "test_disassemblystart.moc"
