/*
 * Draws the toolbar's pictures and the program's own icon with QPainter, on a grid of 16 by 16
 * units scaled to the size asked for. toolbarIcon() wraps an image number in an icon engine and
 * draws nothing yet. When Qt asks for a picture, the engine goes through paintPicture(), which
 * sets scale and opacity, to drawPicture(), which builds the picture from small helpers. Finished
 * pixmaps stay in the engine for later requests. applicationIcon() stands apart: it paints its
 * three sizes at once.
 */
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <app/shell/toolbaricons.h>

#include <algorithm>
#include <vector>

namespace {

// Picks the colour of the two strokes that drawBadge() lays on a page or folder; None leaves them
// out.
enum class Badge { None, Source, Binary, Text };

const QColor kInk(40, 40, 60);
const QColor kPaper(255, 255, 250);
const QColor kFolder(230, 190, 80);
const QColor kComponent(60, 140, 60);

// The top right corner is cut off by 3 units. Callers give edges on half units, such as 2.5, so
// that at 16 by 16 a pen of width 1 covers one whole pixel (2 to 3) instead of smearing over two.
void drawPage(QPainter& p, QRectF r)
{
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - 3, r.top());
    page.lineTo(r.right(), r.top() + 3);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(page);
}

void drawFolder(QPainter& p)
{
    p.setPen(QPen(kInk.darker(), 1));
    p.setBrush(kFolder);
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.setBrush(kFolder.lighter(120));
    QPainterPath flap;
    flap.moveTo(1.5, 13.5);
    flap.lineTo(4.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(12.5, 13.5);
    flap.closeSubpath();
    p.drawPath(flap);
}

// The place is fixed, x from 3 to 10 and y from 7 to 11.5, which lies within the pages and the
// folder drawn before it. The pen is left switched off, so whatever is drawn next has to set its
// own.
void drawBadge(QPainter& p, Badge badge)
{
    p.setPen(Qt::NoPen);
    switch (badge) {
    case Badge::None: return;
    case Badge::Source: p.setBrush(QColor(40, 90, 200)); break;
    case Badge::Binary: p.setBrush(QColor(170, 60, 60)); break;
    case Badge::Text: p.setBrush(QColor(110, 110, 110)); break;
    }
    p.drawRect(QRectF(3, 7, 7, 1.5));
    p.drawRect(QRectF(3, 10, 5, 1.5));
}

// A plus sign centred on (12, 12). It has to come after the page or folder, which would otherwise
// paint over it.
void drawComponentMark(QPainter& p)
{
    p.setPen(QPen(kComponent, 2));
    p.drawLine(QPointF(12, 9), QPointF(12, 15));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
}

// The position is the top left corner of a 12 by 12 area, pen included: from (4, 4) the body runs
// from 4.5 to 15.5, and the pen's outer edge ends at 16.
void drawFloppy(QPainter& p, QPointF at, QColor body)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(body);
    p.drawRect(QRectF(at.x() + 0.5, at.y() + 0.5, 11, 11));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(at.x() + 2.5, at.y() + 0.5, 7, 4));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(at.x() + 2.5, at.y() + 7.5, 7, 4));
}

void drawArrow(QPainter& p, bool forward)
{
    p.setPen(QPen(QColor(30, 90, 170), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    if (forward) {
        arc.moveTo(3, 12);
        arc.cubicTo(3, 4, 11, 4, 12, 8);
    } else {
        // The mirror image of the forward arrow about x = 8: each x becomes 16 - x, so 3 turns
        // into 13 and 12 into 4.
        arc.moveTo(13, 12);
        arc.cubicTo(13, 4, 5, 4, 4, 8);
    }
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    QPolygonF head;
    if (forward)
        head << QPointF(9, 8) << QPointF(15, 8) << QPointF(12, 12);
    else
        head << QPointF(1, 8) << QPointF(7, 8) << QPointF(4, 12);
    p.drawPolygon(head);
}

// The painter must already be scaled to the 16 by 16 grid. Shapes drawn later cover earlier ones,
// so the order of the calls within a case matters. Pen and brush are not put back here;
// paintPicture() does that.
void drawPicture(QPainter& p, int image)
{
    switch (image) {
    case 0:
        drawPage(p, {2.5, 1.5, 10, 13});
        drawBadge(p, Badge::Source);
        break;
    case 1:
        drawPage(p, {2.5, 1.5, 10, 13});
        drawBadge(p, Badge::Binary);
        break;
    case 26:
        drawPage(p, {2.5, 1.5, 10, 13});
        drawBadge(p, Badge::Text);
        break;
    case 2:
        drawFolder(p);
        drawBadge(p, Badge::Source);
        break;
    case 3:
        drawFolder(p);
        drawBadge(p, Badge::Binary);
        break;
    case 27:
        drawFolder(p);
        drawBadge(p, Badge::Text);
        break;
    case 4:
        drawPage(p, {1.5, 1.5, 10, 13});
        drawBadge(p, Badge::Source);
        drawComponentMark(p);
        break;
    case 5:
        drawPage(p, {1.5, 1.5, 10, 13});
        drawBadge(p, Badge::Binary);
        drawComponentMark(p);
        break;
    case 24:
        drawPage(p, {1.5, 1.5, 10, 13});
        drawBadge(p, Badge::Text);
        drawComponentMark(p);
        break;
    case 6:
        drawFolder(p);
        drawBadge(p, Badge::Source);
        drawComponentMark(p);
        break;
    case 7:
        drawFolder(p);
        drawBadge(p, Badge::Binary);
        drawComponentMark(p);
        break;
    case 25:
        drawFolder(p);
        drawBadge(p, Badge::Text);
        drawComponentMark(p);
        break;
    case 8: drawFloppy(p, {2, 2}, QColor(60, 80, 160)); break;
    case 9:
        drawFloppy(p, {0, 0}, QColor(90, 110, 180));
        drawFloppy(p, {4, 4}, QColor(60, 80, 160));
        break;
    case 28: // find
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        break;
    case 10: // cut
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10), QPointF(11, 1));
        p.drawLine(QPointF(11, 10), QPointF(5, 1));
        break;
    case 11:
        drawPage(p, {1.5, 1.5, 8, 10});
        drawPage(p, {6.5, 4.5, 8, 10});
        break;
    case 12: // paste
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        drawPage(p, {6.5, 5.5, 8, 9});
        break;
    case 15: // delete
        p.setPen(QPen(QColor(190, 30, 30), 2.5));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    case 13: drawArrow(p, false); break;
    case 14: drawArrow(p, true); break;
    case 17: // calculator
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(2.5, 0.5, 11, 15));
        p.setBrush(QColor(170, 210, 170));
        p.drawRect(QRectF(4.5, 2.5, 7, 3));
        p.setBrush(kInk);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(4.5 + col * 2.5, 7.5 + row * 2.5, 1.5, 1.5));
        break;
    case 18: // note pad
        drawPage(p, {2.5, 1.5, 11, 13});
        p.setPen(QPen(QColor(120, 120, 200), 1));
        for (int y = 5; y <= 12; y += 3)
            p.drawLine(QPointF(4, y + 0.5), QPointF(12, y + 0.5));
        break;
    case 22: // RGB colour chooser
        p.setPen(Qt::NoPen);
        // An alpha of 200 out of 255 lets the discs below show through, so the colours mix where
        // they overlap.
        p.setBrush(QColor(230, 40, 40, 200));
        p.drawEllipse(QRectF(1, 1, 9, 9));
        p.setBrush(QColor(40, 200, 40, 200));
        p.drawEllipse(QRectF(6, 1, 9, 9));
        p.setBrush(QColor(40, 80, 230, 200));
        p.drawEllipse(QRectF(3.5, 6, 9, 9));
        break;
    case 23: { // 16-colour palette
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 16; ++i) {
            // Hues go round the circle in steps of 22.5 degrees, cut to whole numbers: i = 1 gives
            // 22, i = 15 gives 337. Odd squares are brighter (230) than even ones (160).
            p.setBrush(QColor::fromHsv((i * 360 / 16) % 360, 200, i % 2 ? 230 : 160));
            // Four squares to a row, 3 wide and 3.5 apart: i = 6 is column 2, row 1, at (8, 4.5).
            p.drawRect(QRectF(1 + (i % 4) * 3.5, 1 + (i / 4) * 3.5, 3, 3));
        }
        break;
    }
    case 19: // start emulator
    case 20: { // start with disks mounted
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 150, 50));
        QPolygonF play;
        play << QPointF(3, 2) << QPointF(13, 8) << QPointF(3, 14);
        p.drawPolygon(play);
        if (image == 20)
            drawFloppy(p, {7, 7}, QColor(60, 80, 160));
        break;
    }
    case 29: { // run in emulator: build, then play
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 150, 50));
        QPolygonF play;
        play << QPointF(5, 2) << QPointF(15, 8) << QPointF(5, 14);
        p.drawPolygon(play);
        p.setBrush(QColor(240, 180, 20));
        QPolygonF bolt;
        bolt << QPointF(4, 0) << QPointF(0, 6) << QPointF(3, 6) << QPointF(2, 11)
             << QPointF(6.5, 4.5) << QPointF(3.5, 4.5) << QPointF(5, 0);
        p.drawPolygon(bolt);
        break;
    }
    case 21: // stop emulator
        p.setPen(QPen(QColor(120, 20, 20), 1));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case 16: { // build all: "Go!"
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 180, 20));
        QPolygonF bolt;
        bolt << QPointF(9, 0) << QPointF(3, 9) << QPointF(7.5, 9) << QPointF(6, 16)
             << QPointF(13, 6) << QPointF(8.5, 6) << QPointF(10.5, 0);
        p.drawPolygon(bolt);
        break;
    }
    // A number without a picture shows an empty frame, so the button can still be seen.
    default:
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    }
}

void paintPicture(QPainter& p, const QRect& rect, int image, QIcon::Mode mode)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Moving comes before scaling, so the rectangle's corner is taken in the caller's units. For a
    // 32 by 32 rectangle the scale is 2, and a pen of width 1 becomes 2 wide.
    p.translate(rect.topLeft());
    p.scale(rect.width() / 16.0, rect.height() / 16.0);
    // Disabled is the one mode that looks different; Active and Selected are drawn like Normal.
    // pixmap() relies on this when it keeps a single flag per picture.
    if (mode == QIcon::Disabled)
        p.setOpacity(0.35);
    drawPicture(p, image);
    p.restore();
}

// Draws a picture only when a button or menu first shows it, at the size and
// in the state asked for: the frame holds dozens of commands, most of them
// never seen disabled or at a second size, and drawing them all up front was
// a noticeable part of start-up.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(int image) : m_image(image) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        paintPicture(*painter, rect, m_image, mode);
    }

    // Searches the pixmaps already drawn by size and disabled flag, and draws and keeps a new one
    // if none fits. Entries are not dropped, so the list grows by one for each new pair.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const bool disabled = mode == QIcon::Disabled;
        for (const Drawn& drawn : m_drawn)
            if (drawn.disabled == disabled && drawn.pixmap.size() == size)
                return drawn.pixmap;
        QPixmap pixmap(size);
        // A new pixmap's contents are undefined, so it is cleared before anything is drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        // The painter has to let go of the pixmap before it is copied into the list and returned.
        p.end();
        m_drawn.push_back({disabled, pixmap});
        return pixmap;
    }

    // Gives a square on the shorter side, so 24 by 16 becomes 16 by 16 and the picture is not
    // stretched.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32)};
    }

    // Qt calls this when a shared icon is about to be changed. The copy takes the drawn pixmaps
    // along, and their data is shared.
    QIconEngine* clone() const override { return new PictureIconEngine(*this); }

private:
    struct Drawn {
        bool disabled;
        QPixmap pixmap;
    };
    int m_image;
    std::vector<Drawn> m_drawn;
};

} // namespace

// QIcon takes ownership of the engine and deletes it.
QIcon toolbarIcon(int image)
{
    return QIcon(new PictureIconEngine(image));
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 120));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        p.setPen(QPen(QColor(250, 210, 60), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath zed;
        zed.moveTo(4, 4.5);
        zed.lineTo(12, 4.5);
        zed.lineTo(4, 11.5);
        zed.lineTo(12, 11.5);
        // The brush is still the blue of the square, so the area that drawPath() fills under the
        // open line does not show.
        p.drawPath(zed);
        icon.addPixmap(pixmap);
    }
    return icon;
}
