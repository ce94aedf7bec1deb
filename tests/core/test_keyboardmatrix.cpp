// The keyboard matrix the first PIA scans: where each typed key sits, and a program that
// scans the matrix itself (not through the ROM's poll) seeing the keys typed, one clean
// press each, SHIFT with the shifted ones.
#include <core/sim/keyboard.h>
#include <core/sim/machine.h>

#include <QTest>

using sim::Keyboard;

class KeyboardMatrixTest : public QObject {
    Q_OBJECT
private slots:
    void places_data();
    void places();
    void scanningProgramSeesTypedKeys_data();
    void scanningProgramSeesTypedKeys();
    void pollTakesTheKeyHeldInTheMatrix();
};

void KeyboardMatrixTest::places_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("shift");
    QTest::newRow("@ first") << int('@') << 0 << 0 << false;
    QTest::newRow("A") << int('A') << 0 << 1 << false;
    QTest::newRow("O ends row 1") << int('O') << 1 << 7 << false;
    QTest::newRow("Z") << int('Z') << 3 << 2 << false;
    QTest::newRow("up arrow") << 0x5E << 3 << 3 << false;
    QTest::newRow("right arrow") << 0x09 << 3 << 6 << false;
    QTest::newRow("space") << int(' ') << 3 << 7 << false;
    QTest::newRow("0") << int('0') << 4 << 0 << false;
    QTest::newRow("/") << int('/') << 5 << 7 << false;
    QTest::newRow("enter") << 0x0D << 6 << 0 << false;
    QTest::newRow("break") << 0x03 << 6 << 2 << false;
    QTest::newRow("! is shift 1") << int('!') << 4 << 1 << true;
    QTest::newRow("? is shift /") << int('?') << 5 << 7 << true;
    QTest::newRow("= is shift -") << int('=') << 5 << 5 << true;
    QTest::newRow("lower case is shift") << int('q') << 2 << 1 << true;
    QTest::newRow("no key gives ~") << int('~') << -1 << 0 << false;
}

void KeyboardMatrixTest::places()
{
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, shift);
    const Keyboard::Place place = Keyboard::placeOf(std::uint8_t(key));
    QCOMPARE(place.row, row);
    if (row >= 0) {
        QCOMPARE(place.column, column);
        QCOMPARE(place.shift, shift);
    }
}

void KeyboardMatrixTest::scanningProgramSeesTypedKeys_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("seen");
    // Per key: the column pattern that found it, the rows read there, the rows read with the
    // SHIFT column alone.
    QTest::newRow("two letters") << QByteArray("AS") << QByteArray("fdfeff f7fbff");
    QTest::newRow("shifted digit then enter") << QByteArray("!\r") << QByteArray("fdefbf febfff");
    // G shares column 7 with SHIFT, so it shows in the SHIFT read too.
    QTest::newRow("the same key twice") << QByteArray("GG") << QByteArray("7ffefe 7ffefe");
    QTest::newRow("a code no key gives is skipped")
        << QByteArray("~Z") << QByteArray("fbf7ff 000000");
}

void KeyboardMatrixTest::scanningProgramSeesTypedKeys()
{
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, seen);
    // $3000: ldx #$2000 / scan: ldb #$FE / next: stb $FF02; lda $FF00; ora #$80; cmpa #$FF;
    // bne found; orcc #1; rolb; bcs next; bra scan / found: stb ,x+; sta ,x+; lda #$7F;
    // sta $FF02; lda $FF00; ora #$80; sta ,x+ / release: clr $FF02; lda $FF00; ora #$80;
    // cmpa #$FF; bne release; cmpx #$2006; blo scan; rts
    const QByteArray program = QByteArray::fromHex(
        "8e2000c6fef7ff02b6ff008a8081ff26071a015925ef20ebe780a780867fb7ff02b6ff008a80a780"
        "7fff02b6ff008a8081ff26f48c200625ca39");
    sim::Machine machine;
    machine.load(0x3000, program);
    machine.prepareCall(0x3000);
    machine.typeKeys(keys);
    const sim::Stop stop = machine.run(2'000'000);
    const QByteArray want = QByteArray::fromHex(seen.replace(' ', ""));
    const QByteArray got(reinterpret_cast<const char*>(machine.memory() + 0x2000), 6);
    QCOMPARE(got.toHex(), want.toHex());
    // The second row of the last case never sees a second key: the run ends at the limit.
    QCOMPARE(stop.reason == sim::StopReason::Returned, !want.endsWith(QByteArray(3, '\0')));
}

void KeyboardMatrixTest::pollTakesTheKeyHeldInTheMatrix()
{
    // A key the matrix shows is not handed out again by the poll, nor the other way round.
    Keyboard keyboard;
    keyboard.type('A');
    keyboard.type('B');
    QCOMPARE(keyboard.rows(0xFF, 100), std::uint8_t(0xFE)); // A down
    QCOMPARE(keyboard.takeKey(), std::uint8_t('A'));
    QCOMPARE(keyboard.rows(0x04, 200), std::uint8_t(0xFE)); // B down at once
    QCOMPARE(keyboard.rows(0x04, 200 + Keyboard::kHoldCycles), std::uint8_t(0xFF)); // up
    QCOMPARE(keyboard.rows(0xFF, 200 + Keyboard::kHoldCycles + Keyboard::kReleaseCycles),
        std::uint8_t(0xFF)); // gone, nothing behind it
    QCOMPARE(keyboard.takeKey(), std::uint8_t(0));
}

QTEST_GUILESS_MAIN(KeyboardMatrixTest)
#include "test_keyboardmatrix.moc"
