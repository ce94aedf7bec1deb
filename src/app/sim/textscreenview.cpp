/*
 * Draws 512 screen bytes as a grid of 32 by 16 cells scaled to the widget, and turns key presses
 * into single characters for the keyTyped signal. The bytes are fetched through the source
 * function at each paint and not kept, so a change in them shows at the next repaint. Bit 7 of a
 * byte selects a semigraphics block; when it is clear, bit 6 tells normal from inverse video.
 */
#include <app/sim/textscreenview.h>

#include <core/sim/textscreen.h>

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 24;
const QColor kGreen(0x30, 0xD0, 0x30);
const QColor kDark(0x08, 0x40, 0x08);
const QColor kOrange(0xE8, 0x80, 0x20);
const QColor kDarkOrange(0x50, 0x28, 0x08);
const QColor kBlack(0x10, 0x10, 0x10);
// The semigraphics colours by bits 6-4: green, yellow, blue, red, buff, cyan, magenta, orange.
const QColor kBlockColours[8] = {QColor(0x30, 0xD0, 0x30), QColor(0xE8, 0xE8, 0x40),
    QColor(0x30, 0x30, 0xE0), QColor(0xD0, 0x30, 0x30), QColor(0xE8, 0xE8, 0xD0),
    QColor(0x30, 0xD0, 0xD0), QColor(0xD0, 0x30, 0xD0), QColor(0xE8, 0x80, 0x20)};

} // namespace

TextScreenView::TextScreenView(QWidget* parent) : QWidget(parent)
{
    // Key events go to the widget with the focus; this policy lets it take the focus by a click as
    // well as by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Half the natural size, 256 by 192 pixels; paintEvent scales the cells down to fit.
    setMinimumSize(32 * kCellWidth / 2, 16 * kCellHeight / 2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TextScreenView::sizeHint() const
{
    // The extra 16 pixels are the border that paintEvent takes off before it scales, so at this
    // size the scale is exactly 1.
    return {32 * kCellWidth + 16, 16 * kCellHeight + 16};
}

void TextScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBlack);
    // The smaller ratio keeps the cells in proportion and the whole grid in view. At 1040 by 400
    // the ratios are 2 and 1, so the scale is 1 and the grid gets 264 pixels of border at the left
    // and right.
    const qreal scale = std::min(
        (width() - 16) / qreal(32 * kCellWidth), (height() - 16) / qreal(16 * kCellHeight));
    const qreal cellW = kCellWidth * scale, cellH = kCellHeight * scale;
    const QPointF origin((width() - 32 * cellW) / 2, (height() - 16 * cellH) / 2);
    const QColor& light = m_orange ? kOrange : kGreen;
    const QColor& dark = m_orange ? kDarkOrange : kDark;
    painter.fillRect(QRectF(origin, QSizeF(32 * cellW, 16 * cellH)), light);
    if (!m_source)
        return;
    // The source must give at least 512 readable bytes, as the loops index up to 15 * 32 + 31 =
    // 511.
    const std::uint8_t* screen = m_source();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    // The lower bound keeps the pixel size above zero, which QFont requires, when the widget is
    // very small.
    font.setPixelSize(std::max(6, int(cellH * 0.8)));
    painter.setFont(font);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 32; ++column) {
            const std::uint8_t code = screen[row * 32 + column];
            const QRectF cell(origin.x() + column * cellW, origin.y() + row * cellH, cellW, cellH);
            // Code $9A has 1 in bits 6-4, which is yellow, and its low bits 1010 light the top
            // left and bottom left quarters.
            if (code & 0x80) {
                // Four quarters, lit in the block's colour, unlit black.
                const QColor lit = kBlockColours[(code >> 4) & 7];
                const qreal hw = cellW / 2, hh = cellH / 2;
                const int bits[4] = {8, 4, 2, 1}; // top left, top right, bottom left, bottom right
                for (int q = 0; q < 4; ++q) {
                    const QRectF quarter(cell.x() + (q % 2) * hw, cell.y() + (q / 2) * hh, hw, hh);
                    painter.fillRect(quarter, (code & bits[q]) ? lit : kBlack);
                }
                continue;
            }
            // A normal cell needs no fill of its own, because the whole grid was painted in the
            // light colour first.
            const bool inverse = !(code & 0x40);
            if (inverse)
                painter.fillRect(cell, dark);
            QChar glyph = sim::textOfScreenCode(code);
            if (inverse)
                glyph = glyph.toUpper();
            painter.setPen(inverse ? light : dark);
            painter.drawText(cell, Qt::AlignCenter, QString(glyph));
        }
    }
}

void TextScreenView::keyPressEvent(QKeyEvent* event)
{
    // The text can be empty, as for Shift alone, so its size is tested before text[0] is read.
    const QString text = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit keyTyped('\r');
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left) {
        emit keyTyped('\b');
    } else if (event->key() == Qt::Key_Right) {
        emit keyTyped('\t');
    } else if (event->key() == Qt::Key_Up) {
        emit keyTyped('^'); // the CoCo's up arrow key gives the code of '^'
    } else if (event->key() == Qt::Key_Down) {
        emit keyTyped('\n');
    } else if (event->key() == Qt::Key_Escape) {
        emit keyTyped('\x03'); // BREAK
    } else if (event->key() == Qt::Key_Home) {
        emit keyTyped('\x0C'); // CLEAR
    } else if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F) {
        // The CoCo's keyboard gives capitals unless shifted into lower case.
        emit keyTyped(char(text[0].toUpper().unicode()));
    } else {
        // The base class ignores keys it has no use for, which lets a parent widget handle them.
        QWidget::keyPressEvent(event);
    }
}
