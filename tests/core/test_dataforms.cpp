// Data rows take the form a reader knows them by: text as fcc (fcn, fcs
// where a zero or a high-bit character ends it), addresses of code as fdb,
// everything else fcb, at most eight bytes a row.
#include <core/disasm/disassembly.h>

#include <QTest>

namespace {

// Joins address, opcode and operand with single spaces, so a row without an operand keeps a
// trailing blank, as in "c000 rts ".
QStringList rowsOf(const Disassembly& d)
{
    QStringList rows;
    for (qsizetype row = 0; row < d.rowCount(); ++row)
        rows << QStringLiteral("%1 %2 %3")
                    .arg(QString::number(d.rowAddress(row), 16), d.opcode(row), d.operand(row));
    return rows;
}

} // namespace

class DataFormsTest : public QObject {
    Q_OBJECT
private slots:
    void dataTakesItsForm_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("hexOperands"); // the grid's hex view, row by row
        // C000 rts, then data.
        const QByteArray rts = QByteArray::fromHex("39");
        QTest::newRow("text") << rts + "HELLO, WORLD"
                              << QStringList{"c000 rts ", "c001 fcc \"HELLO, WORLD\""}
                              << QStringList{"", "\"HELLO, WORLD\""};
        // The length 4 keeps the zero in the array; without it the literal would be read only up
        // to the zero.
        QTest::newRow("text ended by a zero byte")
            << rts + QByteArray("ABC\0", 4) << QStringList{"c000 rts ", "c001 fcn \"ABC\""}
            << QStringList{"", "\"ABC\""};
        // D9 is 59, the letter Y, with the high bit set, so the operand shows a plain Y.
        QTest::newRow("text ended by a high-bit character")
            << rts + "OKA" + QByteArray::fromHex("d9")
            << QStringList{"c000 rts ", "c001 fcs \"OKAY\""} << QStringList{"", "\"OKAY\""};
        QTest::newRow("three letters stay bytes")
            << rts + "ABC" << QStringList{"c000 rts ", "c001 fcb 65,66,67"}
            << QStringList{"", "$41,$42,$43"};
        // Between the quotes stand only two letters, too few for text, so they join both quotes
        // (34) in one fcb of four bytes: C005 to C008.
        QTest::newRow("a quote ends the text")
            << rts + "SAY \"HI\" NOW"
            << QStringList{"c000 rts ", "c001 fcc \"SAY \"", "c005 fcb 34,72,73,34",
                   "c009 fcc \" NOW\""}
            << QStringList{"", "\"SAY \"", "$22,$48,$49,$22", "\" NOW\""};
        QTest::newRow("bytes go eight to a row")
            << rts + QByteArray::fromHex("0102030405060708090a")
            << QStringList{"c000 rts ", "c001 fcb 1,2,3,4,5,6,7,8", "c009 fcb 9,10"}
            << QStringList{"", "$01,$02,$03,$04,$05,$06,$07,$08", "$09,$0A"};
        // The bytes C0 00 at C002 are, high byte first, the address of the rts, so they take its
        // label, in the hex view too.
        QTest::newRow("the address of an instruction")
            << rts + QByteArray::fromHex("01c00002")
            << QStringList{"c000 rts ", "c001 fcb 1", "c002 fdb LC000", "c004 fcb 2"}
            << QStringList{"", "$01", "LC000", "$02"};
        // C002 is the second of these two bytes, not an instruction, so no fdb is made.
        QTest::newRow("an address of data stays bytes")
            << rts + QByteArray::fromHex("c002") << QStringList{"c000 rts ", "c001 fcb 192,2"}
            << QStringList{"", "$C0,$02"};
        // 40 letters split as 32 and 8; the second row starts at C001 + 20 hex = C021.
        QTest::newRow("long text in rows of 32")
            << rts + QByteArray(40, 'x')
            << QStringList{"c000 rts ", "c001 fcc \"" + QString(32, 'x') + "\"",
                   "c021 fcc \"xxxxxxxx\""}
            << QStringList{"", "\"" + QString(32, 'x') + "\"", "\"xxxxxxxx\""};
    }
    void dataTakesItsForm()
    {
        QFETCH(QByteArray, image);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, hexOperands);
        Disassembly d;
        d.setRaw(image);
        // The trace starts at the rts and ends there, so the bytes from C001 on stay data.
        d.addEntryPoint(0xC000);
        d.trace();
        // A mismatch returns here, so the loop below runs only when the row count is right;
        // hexOperands needs one entry for each row.
        QCOMPARE(rowsOf(d), rows);
        for (qsizetype row = 0; row < d.rowCount(); ++row)
            QCOMPARE(d.gridOperand(row, true), hexOperands[row]);
    }

    // A branch target inside the data starts a row, which a label of the
    // user's names.
    void dataRowsStartWhereANameGoes()
    {
        // The offset 4 counts from the instruction after the bra: C002 + 4 = C006, the letter E.
        // That leaves four letters on either side, enough for fcc in both rows.
        Disassembly d;
        // C000 bra C006 / "ABCDEFGH"
        d.setRaw(QByteArray::fromHex("2004") + "ABCDEFGH");
        d.addEntryPoint(0xC000);
        d.trace();
        QCOMPARE(
            rowsOf(d), (QStringList{"c000 bra LC006", "c002 fcc \"ABCD\"", "c006 fcc \"EFGH\""}));
        // Row 2 is the one at C006; after the rescan the operand of the bra shows the new name as
        // well.
        QVERIFY(d.setLabel(2, QStringLiteral("tail")));
        d.rescan();
        QCOMPARE(
            rowsOf(d), (QStringList{"c000 bra tail", "c002 fcc \"ABCD\"", "c006 fcc \"EFGH\""}));
    }
};

QTEST_GUILESS_MAIN(DataFormsTest)
#include "test_dataforms.moc"
