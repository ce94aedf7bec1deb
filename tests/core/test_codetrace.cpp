// Following a program from its entry points: what the flow reaches becomes
// instruction rows, the rest stays data, and the CoCo's own addresses are
// named in the operands and in the export.
#include <core/disasm/disassembly.h>

#include <QTest>

namespace {

struct Marked {
    quint32 first, last;
};

// The instruction rows as "address mnemonic operand".
QStringList instructionRows(const Disassembly& d)
{
    QStringList rows;
    for (qsizetype row = 0; row < d.rowCount(); ++row)
        if (d.rowIsInstruction(row))
            rows << QStringLiteral("%1 %2 %3")
                        .arg(QString::number(d.rowAddress(row), 16), d.opcode(row), d.operand(row))
                        .trimmed();
    return rows;
}

} // namespace

class CodeTraceTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheFlow_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<quint32>("origin");
        QTest::addColumn<QList<quint32>>("entries");
        QTest::addColumn<QList<quint32>>("data"); // addresses marked as data
        QTest::addColumn<QStringList>("rows");
        const QList<quint32> c000{0xC000};
        QTest::newRow("runs on to rts, the bytes after it stay data")
            << QByteArray::fromHex("8601394142") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 lda #$01", "c002 rts"};
        QTest::newRow("a conditional branch goes both ways")
            << QByteArray::fromHex("2702394139") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 beq LC004", "c002 rts", "c004 rts"};
        QTest::newRow("bra does not fall through")
            << QByteArray::fromHex("20014139") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 bra LC003", "c003 rts"};
        QTest::newRow("brn only falls through")
            << QByteArray::fromHex("21013941") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 brn LC003", "c002 rts"};
        QTest::newRow("a call goes on after it and into its target")
            << QByteArray::fromHex("bdc00539413941") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 jsr >LC005", "c003 rts", "c005 rts"};
        QTest::newRow("jmp through a vector stops, the vector named")
            << QByteArray::fromHex("6e9fa00012") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 jmp [POLCAT]"};
        QTest::newRow("a call through a vector goes on")
            << QByteArray::fromHex("ad9fa00239") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 jsr [CHROUT]", "c004 rts"};
        QTest::newRow("puls pc returns") << QByteArray::fromHex("358612") << 0xC000u << c000
                                         << QList<quint32>{} << QStringList{"c000 puls a,b,pc"};
        QTest::newRow("puls without pc goes on")
            << QByteArray::fromHex("350639") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 puls a,b", "c002 rts"};
        QTest::newRow("tfr into pc stops") << QByteArray::fromHex("1f1512") << 0xC000u << c000
                                           << QList<quint32>{} << QStringList{"c000 tfr x,pc"};
        QTest::newRow("rti stops") << QByteArray::fromHex("3b12") << 0xC000u << c000
                                   << QList<quint32>{} << QStringList{"c000 rti"};
        QTest::newRow("a jump out of the image stops")
            << QByteArray::fromHex("7ea02712") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 jmp $A027"};
        QTest::newRow("no instruction there stops the flow")
            << QByteArray::fromHex("120112") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c000 nop"};
        QTest::newRow("a byte marked as data stops the flow")
            << QByteArray::fromHex("121239") << 0xC000u << c000 << QList<quint32>{0xC001}
            << QStringList{"c000 nop"};
        QTest::newRow("without entry points nothing is code")
            << QByteArray::fromHex("121239") << 0xC000u << QList<quint32>{} << QList<quint32>{}
            << QStringList{};
        // The rows follow the flow where it enters an instruction in its middle.
        QTest::newRow("a branch into an instruction's operand")
            << QByteArray::fromHex("861220fd") << 0xC000u << c000 << QList<quint32>{}
            << QStringList{"c001 nop", "c002 bra LC001"};
        QTest::newRow("hardware addresses are named")
            << QByteArray::fromHex("b7ff40f6ff0039") << 0x0E00u << QList<quint32>{0x0E00}
            << QList<quint32>{} << QStringList{"e00 sta DSKREG", "e03 ldb PIA0AD", "e06 rts"};
        // The reset vector at $FFFE points at $FFE1, the others at $FFE0.
        QByteArray rom = QByteArray::fromHex("391239") + QByteArray(0x0D, '\x01');
        for (int vector = 0; vector < 7; ++vector)
            rom += QByteArray::fromHex("ffe0");
        rom += QByteArray::fromHex("ffe1");
        QTest::newRow("a ROM holding the vectors starts where they point")
            << rom << 0xFFE0u << QList<quint32>{} << QList<quint32>{}
            << QStringList{"ffe0 rts", "ffe1 nop", "ffe2 rts"};
    }
    void followsTheFlow()
    {
        QFETCH(QByteArray, image);
        QFETCH(quint32, origin);
        QFETCH(QList<quint32>, entries);
        QFETCH(QList<quint32>, data);
        QFETCH(QStringList, rows);
        Disassembly d;
        d.setRaw(image, origin);
        for (quint32 entry : entries)
            d.addEntryPoint(entry);
        for (quint32 address : data)
            d.setCode(d.rowOfAddress(address), d.rowOfAddress(address), false);
        d.trace();
        QCOMPARE(instructionRows(d), rows);
        // Every byte is in one row.
        qsizetype bytes = 0;
        for (qsizetype row = 0; row < d.rowCount(); ++row)
            bytes += d.rowLength(row);
        QCOMPARE(bytes, image.size());
    }

    // Marks and entry points given later change what the trace reaches.
    void tracingAgainFollowsTheMarks()
    {
        Disassembly d;
        // C000 nop / C001 rts / C002 lda #$41 / C004 rts
        d.setRaw(QByteArray::fromHex("1239864139"));
        d.addEntryPoint(0xC000);
        d.trace();
        QCOMPARE(instructionRows(d), (QStringList{"c000 nop", "c001 rts"}));
        d.addEntryPoint(0xC002);
        d.trace();
        QCOMPARE(
            instructionRows(d), (QStringList{"c000 nop", "c001 rts", "c002 lda #$41", "c004 rts"}));
        d.removeEntryPoint(0xC000);
        d.trace();
        QCOMPARE(instructionRows(d), (QStringList{"c002 lda #$41", "c004 rts"}));
        // The bytes the trace left are one data row: marked as code, they
        // count as code besides what is traced.
        QCOMPARE(d.rowLength(0), 2);
        d.setCode(0, 0, true);
        d.trace();
        QCOMPARE(
            instructionRows(d), (QStringList{"c000 nop", "c001 rts", "c002 lda #$41", "c004 rts"}));
        // A row marked as data is out of the trace's reach, entry point or not.
        d.setCode(d.rowOfAddress(0xC002), d.rowOfAddress(0xC002), false);
        d.trace();
        QCOMPARE(instructionRows(d), (QStringList{"c000 nop", "c001 rts"}));
    }

    // The saved form keeps the entry points, the marks and that the rows
    // were traced, and reading it traces again into the same rows.
    void savedFormTracesAgain()
    {
        Disassembly d;
        d.setRaw(QByteArray::fromHex("bdc0061239413912"));
        d.addEntryPoint(0xC000);
        d.setCode(d.rowOfAddress(0xC003), d.rowOfAddress(0xC003), false);
        d.trace();
        const QStringList rows = instructionRows(d);
        const QByteArray saved = d.save();
        QVERIFY2(saved.contains("\r\ndata C003 C003\r\n") && saved.contains("\r\ntraced\r\n"),
            saved.constData());
        Disassembly again;
        QString error;
        QVERIFY2(again.load(saved, &error), qPrintable(error));
        QVERIFY(again.isTraced());
        QCOMPARE(instructionRows(again), rows);
        QCOMPARE(again.save(), saved);
    }

    // The names stand in the export as equ lines before the code; a label
    // the user gave takes the name's place.
    void exportDefinesTheNamesItUses()
    {
        Disassembly d;
        d.setRaw(QByteArray::fromHex("ad9fa000b7ff2039"), 0x0E00);
        d.addEntryPoint(0x0E00);
        d.trace();
        QString error;
        QCOMPARE(d.exportSource(&error, "\n"),
            QString("POLCAT\tequ\t$A000\nPIA1AD\tequ\t$FF20\n\torg\t$0E00\n"
                    "L0E00\tjsr\t[POLCAT]\n\tsta\tPIA1AD\n\trts\n\tend\tL0E00\n"));
        QVERIFY(d.setLabel(d.rowCount() - 1, "PIA1AD"));
        QCOMPARE(d.operand(1), QString("$FF20"));
        QVERIFY(!d.exportSource(&error, "\n").contains("PIA1AD\tequ"));
    }
};

QTEST_GUILESS_MAIN(CodeTraceTest)
#include "test_codetrace.moc"
