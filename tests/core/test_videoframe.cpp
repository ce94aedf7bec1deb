// What the simulated VDG shows: the mode and display start a program selects through the
// SAM's set/clear pairs and $FF22, the graphics picture drawn from there, and the text
// screen read from the display start with its semigraphics blocks.
#include <core/sim/machine.h>
#include <core/sim/textscreen.h>
#include <core/sim/videoframe.h>

#include <QTest>

using sim::VdgColour;

// Lets the colours column of the pictures table carry these values.
Q_DECLARE_METATYPE(sim::VdgColour)

namespace {

// A program that writes each of `samAddresses`, then `vdg` to $FF22, and returns.
QByteArray settingProgram(const QList<int>& samAddresses, int vdg)
{
    QByteArray code;
    // STA extended, high address byte first: 0xFFC3 becomes B7 FF C3. A is not loaded beforehand,
    // since the SAM heeds the address written to and not the value. The middle byte is a
    // QByteArray so that + joins bytes instead of adding numbers.
    for (const int address : samAddresses)
        code += char(0xB7) + QByteArray(1, char(address >> 8)) + char(address & 0xFF);
    // LDA immediate, STA $FF22, RTS: for 0xF0 the bytes are 86 F0 B7 FF 22 39.
    code += QByteArray::fromHex("86") + char(vdg) + QByteArray::fromHex("b7ff2239");
    return code;
}

// Runs the program at $3000 as a subroutine; its RTS must end the run as Returned, and the limit
// of 100000 stops a run that never gets there.
void runSetting(sim::Machine& machine, const QList<int>& samAddresses, int vdg)
{
    machine.load(0x3000, settingProgram(samAddresses, vdg));
    machine.prepareCall(0x3000);
    QCOMPARE(machine.run(100000).reason, sim::StopReason::Returned);
}

} // namespace

class VideoFrameTest : public QObject {
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void pictures_data();
    void pictures();
    void textScreenFollowsTheDisplayStart();
    void semigraphicsShowTheirQuarters_data();
    void semigraphicsShowTheirQuarters();
};

void VideoFrameTest::modes_data()
{
    QTest::addColumn<QList<int>>("sam");
    QTest::addColumn<int>("vdg");
    QTest::addColumn<bool>("graphics");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pmode");
    // Nothing is written to the SAM, so its starting state shows: F1 alone is set, 2 x 512 =
    // $0400. That is why the next row gets by with writing F0 and F2. A pmode of -1 means that no
    // PMODE fits.
    QTest::newRow("BASIC's text screen")
        << QList<int>{} << 0x00 << false << 0x0400 << 64 << 64 << -1;
    // V1 V2 set, F0 F1 F2 set: $0E00.
    QTest::newRow("PMODE 4 at $0E00")
        << QList<int>{0xFFC3, 0xFFC5, 0xFFC7, 0xFFCB} << 0xF0 << true << 0x0E00 << 256 << 192 << 4;
    // The SAM bits are those of PMODE 4; the value in $FF22 alone makes the picture 128 wide.
    QTest::newRow("PMODE 3 colour set 1")
        << QList<int>{0xFFC3, 0xFFC5} << 0xE8 << true << 0x0400 << 128 << 192 << 3;
    QTest::newRow("PMODE 0") << QList<int>{0xFFC1, 0xFFC3} << 0xB0 << true << 0x0400 << 128 << 96
                             << 0;
    // F1 cleared by its even address, F6 set: 64 x 512.
    QTest::newRow("offset bits cleared and set")
        << QList<int>{0xFFC8, 0xFFD3} << 0x00 << false << 0x8000 << 64 << 64 << -1;
    // V2 goes on and off again, leaving V1 alone, so the V bits make 2 where PMODE 4 has 6. The
    // size still follows $FF22, but the pair is no PMODE.
    QTest::newRow("V bit set then cleared")
        << QList<int>{0xFFC5, 0xFFC3, 0xFFC4} << 0xF0 << true << 0x0400 << 256 << 192 << -1;
}

void VideoFrameTest::modes()
{
    QFETCH(QList<int>, sam);
    QFETCH(int, vdg);
    QFETCH(bool, graphics);
    QFETCH(int, start);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pmode);
    sim::Machine machine;
    runSetting(machine, sam, vdg);
    const sim::VideoMode mode = machine.videoMode();
    QCOMPARE(mode.graphics, graphics);
    QCOMPARE(int(mode.start), start);
    QCOMPARE(mode.width(), width);
    QCOMPARE(mode.height(), height);
    QCOMPARE(mode.pmode(), pmode);
}

void VideoFrameTest::pictures_data()
{
    QTest::addColumn<int>("vdg");
    QTest::addColumn<int>("samMode");
    QTest::addColumn<QByteArray>("bytes"); // at the display start, hex
    QTest::addColumn<QList<int>>("points"); // x, y per point
    QTest::addColumn<QList<VdgColour>>("colours");
    using C = VdgColour;
    // The top bit of a byte is its leftmost pixel, so 80 lights x = 0 only.
    QTest::newRow("PMODE 4 one pixel lit")
        << 0xF0 << 6 << QByteArray("80") << QList<int>{0, 0, 1, 0, 0, 1}
        << QList<C>{C::Green, C::Black, C::Black};
    // The 01 is byte 31 of the row, and its lowest bit is pixel 31 x 8 + 7 = 255.
    QTest::newRow("PMODE 4 colour set 1, last pixel of the row")
        << 0xF8 << 6
        << QByteArray("00000000000000000000000000000000000000000000000000000000000000"
                      "01")
        << QList<int>{255, 0, 254, 0} << QList<C>{C::Buff, C::Black};
    // 32 zero bytes fill row 0, so c0 opens row 1 and lights x = 0 and 1 there.
    QTest::newRow("PMODE 4 second row 32 bytes on")
        << 0xF0 << 6
        << QByteArray("0000000000000000000000000000000000000000000000000000000000000000c0")
        << QList<int>{0, 1, 1, 1, 2, 1, 0, 0} << QList<C>{C::Green, C::Green, C::Black, C::Black};
    // 1b is the bit pairs 00 01 10 11, one colour each: x = 0 and 1 are green, 2 yellow, 4 blue
    // and 7 red.
    QTest::newRow("PMODE 3 four colours two pixels wide")
        << 0xE0 << 6 << QByteArray("1b") << QList<int>{0, 0, 1, 0, 2, 0, 4, 0, 7, 0}
        << QList<C>{C::Green, C::Green, C::Yellow, C::Blue, C::Red};
    QTest::newRow("PMODE 3 colour set 1")
        << 0xE8 << 6 << QByteArray("1b") << QList<int>{0, 0, 2, 0, 4, 0, 6, 0}
        << QList<C>{C::Buff, C::Cyan, C::Magenta, C::Orange};
    // ff is the first byte of the second stored row, which appears at y = 2 and 3 because each
    // stored row covers two lines.
    QTest::newRow("PMODE 1 rows shown twice")
        << 0xC0 << 4
        << QByteArray("0000000000000000000000000000000000000000000000000000000000000000ff")
        << QList<int>{0, 0, 0, 1, 0, 2, 0, 3} << QList<C>{C::Green, C::Green, C::Red, C::Red};
}

void VideoFrameTest::pictures()
{
    QFETCH(int, vdg);
    QFETCH(int, samMode);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, points);
    QFETCH(QList<VdgColour>, colours);
    // The full 64K, so that the display start can be used as a plain index.
    std::vector<std::uint8_t> memory(0x10000, 0);
    const QByteArray data = QByteArray::fromHex(bytes);
    std::memcpy(memory.data() + 0x0E00, data.constData(), size_t(data.size()));
    const sim::VideoMode mode = sim::videoMode(std::uint8_t(samMode), 0x0E00, std::uint8_t(vdg));
    auto screen = std::make_unique<sim::ScreenPixels>();
    sim::renderGraphics(memory.data(), mode, *screen);
    for (qsizetype i = 0; i < colours.size(); ++i) {
        // Colour i belongs to the pair at 2i and 2i + 1, so `points` must be twice as long as
        // `colours`.
        const int x = points[2 * i], y = points[2 * i + 1];
        if (screen->at(x, y) != colours[i])
            QFAIL(qPrintable(QStringLiteral("(%1, %2) is colour %3, expected %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(int(screen->at(x, y)))
                                 .arg(int(colours[i]))));
    }
}

void VideoFrameTest::textScreenFollowsTheDisplayStart()
{
    // F1 cleared, F2 set: $0800.
    sim::Machine machine;
    // Both codes equal their ASCII letters. The program loads at $3000, well clear of them.
    machine.memory()[0x0800] = 0x48; // H
    machine.memory()[0x0801] = 0x49; // I
    runSetting(machine, {0xFFC8, 0xFFCB}, 0x00);
    QCOMPARE(machine.screenText().left(2), QString("HI"));
}

void VideoFrameTest::semigraphicsShowTheirQuarters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // The low four bits light the quarters: 8 top left, 4 top right, 2 bottom left, 1 bottom
    // right. So 0x8A, 8 + 2, is the left half.
    QTest::newRow("none lit") << 0x80 << " ";
    // Bits 4 to 6 hold the colour, which the text drops: 0xCF gives the same full block as 0x8F
    // would.
    QTest::newRow("all lit, any colour") << 0xCF << "\u2588";
    QTest::newRow("top left") << 0x88 << "\u2598";
    QTest::newRow("bottom right") << 0xF1 << "\u2597";
    QTest::newRow("top half") << 0x8C << "\u2580";
    QTest::newRow("left half") << 0x8A << "\u258C";
    QTest::newRow("diagonal") << 0x89 << "\u259A";
}

void VideoFrameTest::semigraphicsShowTheirQuarters()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(QString(sim::textOfScreenCode(std::uint8_t(code))), text);
}

QTEST_GUILESS_MAIN(VideoFrameTest)
#include "test_videoframe.moc"
