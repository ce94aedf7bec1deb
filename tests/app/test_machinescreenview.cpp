// The debugger's screen: a program that selects PMODE 4 through the SAM and $FF22 and draws
// is shown as its picture, back in text mode the text screen returns, and keys typed on the
// picture still reach the machine.
#include "screenshots.h"
#include <app/sim/graphicsscreenview.h>
#include <app/sim/machinescreenview.h>
#include <app/sim/textscreenview.h>
#include <core/sim/machine.h>

#include <QSignalSpy>

#include <QtTest>
#include <algorithm>

namespace {

// $3000: SAM V=6 and the display at $0E00, $FF22 = $F0 (PMODE 4, colour set 0); clears the
// 6 KB, draws a one-pixel border, the diagonal x = y and a filled box 64 x 40 at (160, 120).
const QByteArray kDrawing = QByteArray::fromHex(
    "b7ffc3b7ffc5b7ffc7b7ffcb86f0b7ff228e0e006f808c260025f98e0e0086ffa784a78917e030018c0e2025"
    "f38e0e00a6848a80a784a6881f8a01a7881f3088208c260025eace0e005f1f9844444431c61f9884078e3084"
    "a686aaa4a7a433c8205cc1c025e4ce1d14c62886ffa7c4a741a742a743a744a745a746a74733c8205a26e839"
    "8040201008040201");

} // namespace

class MachineScreenViewTest : public QObject {
    Q_OBJECT
private slots:
    void pmode4PictureShowsWhatTheProgramDrew_data();
    void pmode4PictureShowsWhatTheProgramDrew();
    void pmode3ShowsItsFourColours();
    void textModeBringsTheTextScreenBack();
    void textTakesTheColourSet_data();
    void textTakesTheColourSet();
    void keysTypedAsTheCoCosKeys_data();
    void keysTypedAsTheCoCosKeys();
};

void MachineScreenViewTest::pmode4PictureShowsWhatTheProgramDrew_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("lit");
    QTest::newRow("top left corner") << 0 << 0 << true;
    QTest::newRow("bottom right corner") << 255 << 191 << true;
    QTest::newRow("on the diagonal") << 100 << 100 << true;
    QTest::newRow("beside the diagonal") << 101 << 100 << false;
    QTest::newRow("inside the box") << 190 << 140 << true;
    QTest::newRow("left of the box") << 159 << 140 << false;
    QTest::newRow("below the box") << 190 << 160 << false;
    QTest::newRow("open space") << 50 << 150 << false;
}

void MachineScreenViewTest::pmode4PictureShowsWhatTheProgramDrew()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, lit);
    sim::Machine machine;
    machine.load(0x3000, kDrawing);
    machine.prepareCall(0x3000);
    QCOMPARE(machine.run(1'000'000).reason, sim::StopReason::Returned);
    QCOMPARE(machine.videoMode().pmode(), 4);

    auto* text = new TextScreenView;
    MachineScreenView view(text, [&]() -> const sim::Machine* { return &machine; });
    view.resize(540, 420);
    view.refresh();
    QCOMPARE(view.currentWidget(), view.graphicsView());
    const QImage& picture = view.graphicsView()->image();
    const QRgb want =
        lit ? vdgColourRgb(sim::VdgColour::Green) : vdgColourRgb(sim::VdgColour::Black);
    QCOMPARE(QColor(picture.pixel(x, y)).name(), QColor(want).name());
    if (QByteArray(QTest::currentDataTag()) == "top left corner") {
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        saveScreenshot(view, "debugger-pmode4");
    }
}

void MachineScreenViewTest::pmode3ShowsItsFourColours()
{
    // SAM V=6 with the display left at $0400, $FF22 = $E0 (PMODE 3, colour set 0); four bands
    // of 48 rows, one per colour: %00 green, %01 yellow, %10 blue, %11 red.
    sim::Machine machine;
    machine.load(0x3000, QByteArray::fromHex("b7ffc3b7ffc586e0b7ff2239"));
    machine.prepareCall(0x3000);
    QCOMPARE(machine.run(1000).reason, sim::StopReason::Returned);
    const std::uint8_t bands[4] = {0x00, 0x55, 0xAA, 0xFF};
    for (int row = 0; row < 192; ++row)
        std::memset(machine.memory() + 0x0400 + row * 32, bands[row / 48], 32);
    QCOMPARE(machine.videoMode().pmode(), 3);
    auto* text = new TextScreenView;
    MachineScreenView view(text, [&]() -> const sim::Machine* { return &machine; });
    view.resize(540, 420);
    view.refresh();
    const sim::VdgColour colours[4] = {
        sim::VdgColour::Green, sim::VdgColour::Yellow, sim::VdgColour::Blue, sim::VdgColour::Red};
    for (int band = 0; band < 4; ++band)
        QCOMPARE(QColor(view.graphicsView()->image().pixel(200, band * 48 + 20)).name(),
            QColor(vdgColourRgb(colours[band])).name());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    saveScreenshot(view, "debugger-pmode3");
}

void MachineScreenViewTest::textModeBringsTheTextScreenBack()
{
    sim::Machine machine;
    machine.load(0x3000, kDrawing);
    machine.prepareCall(0x3000);
    machine.run(1'000'000);
    auto* text = new TextScreenView;
    QSignalSpy typed(text, &TextScreenView::keyTyped);
    MachineScreenView view(text, [&]() -> const sim::Machine* { return &machine; });
    view.refresh();
    // A key pressed on the picture goes to the machine's keyboard as on the text screen.
    QTest::keyClick(view.graphicsView(), Qt::Key_A);
    QCOMPARE(typed.count(), 1);
    QCOMPARE(typed.at(0).at(0).value<char>(), 'A');
    // The program's $FF22 back to text: the text page, read from the display start.
    machine.memory()[0xFF22] = 0x00;
    view.refresh();
    QCOMPARE(view.currentWidget(), text);
}

void MachineScreenViewTest::textTakesTheColourSet_data()
{
    QTest::addColumn<int>("ff22");
    QTest::addColumn<bool>("orange");
    QTest::newRow("colour set 0: green") << 0x00 << false;
    QTest::newRow("colour set 1: orange") << 0x08 << true;
}

void MachineScreenViewTest::textTakesTheColourSet()
{
    QFETCH(int, ff22);
    QFETCH(bool, orange);
    sim::Machine machine;
    std::fill_n(machine.memory() + machine.videoMode().start, 512, std::uint8_t(0x60)); // blanks
    machine.memory()[0xFF22] = std::uint8_t(ff22);
    auto* text = new TextScreenView;
    text->setSource([&] { return machine.memory() + machine.videoMode().start; });
    MachineScreenView view(text, [&]() -> const sim::Machine* { return &machine; });
    view.resize(540, 420);
    view.refresh();
    QCOMPARE(view.currentWidget(), text);
    const QImage screen = text->grab().toImage();
    const QColor middle = screen.pixelColor(screen.width() / 2, screen.height() / 2);
    // Green: G well above R; orange: R well above G, both above B.
    QVERIFY2(orange ? middle.red() > middle.green() + 60 : middle.green() > middle.red() + 60,
        qPrintable(middle.name()));
}

void MachineScreenViewTest::keysTypedAsTheCoCosKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("letter as a capital") << int(Qt::Key_Q) << int('Q');
    QTest::newRow("enter") << int(Qt::Key_Return) << 0x0D;
    QTest::newRow("left arrow") << int(Qt::Key_Left) << 0x08;
    QTest::newRow("right arrow") << int(Qt::Key_Right) << 0x09;
    QTest::newRow("up arrow") << int(Qt::Key_Up) << 0x5E;
    QTest::newRow("down arrow") << int(Qt::Key_Down) << 0x0A;
    QTest::newRow("escape is BREAK") << int(Qt::Key_Escape) << 0x03;
    QTest::newRow("home is CLEAR") << int(Qt::Key_Home) << 0x0C;
}

void MachineScreenViewTest::keysTypedAsTheCoCosKeys()
{
    QFETCH(int, key);
    QFETCH(int, code);
    // Each code is one the keyboard matrix has a key for, so a scanning program sees it.
    QVERIFY(sim::Keyboard::placeOf(std::uint8_t(code)).row >= 0);
    TextScreenView text;
    QSignalSpy typed(&text, &TextScreenView::keyTyped);
    QTest::keyClick(&text, Qt::Key(key));
    QCOMPARE(typed.count(), 1);
    QCOMPARE(int(typed.at(0).at(0).value<char>()), code);
}

QTEST_MAIN(MachineScreenViewTest)
#include "test_machinescreenview.moc"
