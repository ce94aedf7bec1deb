// Draws the pictures of the emulated machines shown in the left panel
// (src/resources/systems/1000.png ... 1019.png). They are committed as PNG;
// run this again only to change them:
//   g++ -std=c++20 -fPIC tools/draw-system-pictures.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o /tmp/draw && QT_QPA_PLATFORM=offscreen /tmp/draw src/resources/systems
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// Picks the case in drawMachine and also the key grid: Desktop gets 2 rows instead of 3, Small
// gets 10 columns instead of 13. A new value needs its own case there, or the key and label
// rectangles stay empty.
enum class Shape { Wedge, Flat, Small, Desktop };

struct Machine {
    int number;
    const char* label;
    Shape shape;
    // The three colours are 0xAARRGGBB. QColor's QRgb constructor ignores the alpha byte, so they
    // are painted opaque.
    QRgb body;
    QRgb keys;
    QRgb accent;
};

// The number becomes the file name, so it must be unique: a repeated one would overwrite the
// earlier picture.
constexpr Machine kMachines[] = {
    {1000, "CoCo", Shape::Wedge, 0xffb8bcc0, 0xff303030, 0xffc03030},
    {1001, "CoCo ECB", Shape::Wedge, 0xffb8bcc0, 0xff303030, 0xff3060c0},
    {1002, "CoCo 2", Shape::Wedge, 0xffe8e8e0, 0xff404040, 0xffc03030},
    {1003, "CoCo 2B", Shape::Wedge, 0xffe8e8e0, 0xff505050, 0xff30a040},
    {1004, "CoCo 3", Shape::Flat, 0xffd8d8d0, 0xff606060, 0xffc03030},
    {1005, "CoCo 3 PAL", Shape::Flat, 0xffd8d8d0, 0xff606060, 0xff3060c0},
    {1006, "CoCo 3 6309", Shape::Flat, 0xffd8d8d0, 0xff606060, 0xffe09020},
    {1007, "Deluxe", Shape::Flat, 0xffc8c0b0, 0xff504840, 0xffc03030},
    {1008, "CP 400", Shape::Wedge, 0xff303438, 0xffd0d0d0, 0xffe0c020},
    {1009, "Color64", Shape::Wedge, 0xff404850, 0xffd8d8d8, 0xff30a0c0},
    {1010, "CD-6809", Shape::Wedge, 0xff889098, 0xff202020, 0xffe06020},
    {1011, "MC-10", Shape::Small, 0xfff0f0ea, 0xff505050, 0xffc03030},
    {1012, "Alice", Shape::Small, 0xffd03030, 0xff202020, 0xfff0f0f0},
    {1013, "Dragon 32", Shape::Wedge, 0xff505458, 0xffe8e0d0, 0xffd02020},
    {1014, "Dragon 64", Shape::Wedge, 0xff787c80, 0xffe8e0d0, 0xffd02020},
    {1015, "Dragon 200", Shape::Wedge, 0xff2c2c30, 0xffe8e0d0, 0xffd02020},
    {1016, "64 Plus", Shape::Wedge, 0xff606468, 0xffe8e0d0, 0xff20a0d0},
    {1017, "Tano 64", Shape::Wedge, 0xff787c80, 0xffe8e0d0, 0xff3060c0},
    {1018, "Dragon Pro", Shape::Desktop, 0xffd8d4c8, 0xff505050, 0xffd02020},
    {1019, "CoCo 3 HDB", Shape::Flat, 0xffd8d8d0, 0xff606060, 0xff30a040},
};

// The coordinates in drawMachine are absolute pixels laid out for this size; changing it crops or
// pads the pictures and does not scale them.
constexpr int kWidth = 128;
constexpr int kHeight = 64;

// Fills the area with a staggered grid of keys and puts the space bar below it, outside the area.
// The caller must leave about one row free there: for Wedge the area ends at y 45 and the bar
// covers 46 to 50, above the case's lower edge at 54.
void drawKeys(QPainter& p, const QRectF& area, QColor keys, int rows, int columns)
{
    const qreal w = area.width() / columns;
    const qreal h = area.height() / rows;
    p.setPen(Qt::NoPen);
    p.setBrush(keys);
    for (int r = 0; r < rows; ++r) {
        // Odd rows move right by half a key and have one key fewer, so they stay inside the area.
        // With width 84 and 13 columns a key cell is about 6.46 wide; row 1 starts 3.23 in and its
        // 12 keys end near 80.8.
        const qreal shift = (r % 2) * w / 2;
        for (int c = 0; c < columns - (r % 2); ++c)
            p.drawRoundedRect(
                QRectF(area.left() + shift + c * w + 1, area.top() + r * h + 1, w - 2, h - 2), 1,
                1);
    }
    // The space bar.
    p.drawRoundedRect(
        QRectF(area.center().x() - area.width() / 4, area.bottom() + 1, area.width() / 2, h - 2), 1,
        1);
}

void drawMachine(QPainter& p, const Machine& m)
{
    const QColor body(m.body);
    const QColor keys(m.keys);
    const QColor accent(m.accent);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);

    // Each case below sets both rectangles, which the shared code after the switch uses to draw on
    // top of the finished case.
    QRectF keyArea;
    QRectF label;
    switch (m.shape) {
    case Shape::Wedge: {
        // A keyboard case that rises towards the back.
        QPainterPath path;
        path.moveTo(6, 54);
        path.lineTo(122, 54);
        path.lineTo(114, 14);
        path.lineTo(14, 14);
        path.closeSubpath();
        p.setPen(QPen(body.darker(160), 1.2));
        p.setBrush(body);
        p.drawPath(path);
        p.setBrush(body.darker(120));
        p.drawRect(QRectF(6, 54, 116, 5));
        keyArea = QRectF(22, 27, 84, 18);
        label = QRectF(16, 15, 96, 11);
        break;
    }
    case Shape::Flat:
        p.setPen(QPen(body.darker(160), 1.2));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(4, 20, 120, 36), 3, 3);
        p.setBrush(body.darker(115));
        p.drawRect(QRectF(4, 52, 120, 5));
        keyArea = QRectF(14, 30, 92, 14);
        label = QRectF(8, 21, 80, 9);
        // Function keys at the right, a CoCo 3 sign.
        p.setPen(Qt::NoPen);
        // These blocks start at x 108, just clear of the key area, which ends at 14 + 92 = 106.
        p.setBrush(accent);
        p.drawRect(QRectF(108, 30, 10, 4));
        p.drawRect(QRectF(108, 36, 10, 4));
        break;
    case Shape::Small:
        p.setPen(QPen(body.darker(160), 1.2));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(24, 22, 80, 32), 3, 3);
        keyArea = QRectF(30, 32, 68, 13);
        label = QRectF(28, 23, 72, 9);
        break;
    case Shape::Desktop:
        // A monitor on a system unit, with a keyboard in front.
        p.setPen(QPen(body.darker(160), 1.2));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(34, 2, 60, 34), 3, 3);
        p.setBrush(QColor(30, 40, 30));
        p.drawRect(QRectF(40, 6, 48, 26));
        // Text takes its colour from the pen, so the outline pen has to be set again before the
        // system unit is drawn.
        p.setPen(QColor(80, 220, 80));
        p.drawText(QRectF(42, 8, 44, 10), Qt::AlignLeft, QStringLiteral("OK_"));
        p.setPen(QPen(body.darker(160), 1.2));
        p.setBrush(body.darker(110));
        p.drawRect(QRectF(20, 36, 88, 8));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(10, 46, 108, 16), 2, 2);
        keyArea = QRectF(16, 48, 96, 9);
        label = QRectF(22, 36, 84, 8);
        break;
    }
    drawKeys(
        p, keyArea, keys, m.shape == Shape::Desktop ? 2 : 3, m.shape == Shape::Small ? 10 : 13);
    // drawKeys leaves the painter without a pen, and the label would not show if this were set
    // before that call.
    p.setPen(accent);
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(m.label));
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any text is painted, because Qt's font handling depends on it.
    QGuiApplication app(argc, argv);
    // The folder must already exist, since saving an image does not create it. The first failed
    // save ends the run with 1 and leaves the pictures already written.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (const Machine& m : kMachines) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so the background must be cleared before drawing.
        image.fill(Qt::transparent);
        QPainter p(&image);
        drawMachine(p, m);
        p.end();
        if (!image.save(folder + QStringLiteral("/%1.png").arg(m.number)))
            return 1;
    }
    return 0;
}
