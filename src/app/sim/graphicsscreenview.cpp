/*
 * Turns the simulator's colour indices into RGB and paints them as one scaled picture. setPicture
 * converts a whole frame into m_image and asks for a repaint; paintEvent draws only from that
 * image, so the frame handed in need not outlive the call. Typed keys pass on to the key target
 * when one is set.
 */
#include <app/sim/graphicsscreenview.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

QRgb vdgColourRgb(sim::VdgColour colour)
{
    // Green yellow blue red buff cyan magenta orange black, as the text screen's blocks.
    static constexpr QRgb kColours[9] = {qRgb(0x30, 0xD0, 0x30), qRgb(0xE8, 0xE8, 0x40),
        qRgb(0x30, 0x30, 0xE0), qRgb(0xD0, 0x30, 0x30), qRgb(0xE8, 0xE8, 0xD0),
        qRgb(0x30, 0xD0, 0xD0), qRgb(0xD0, 0x30, 0xD0), qRgb(0xE8, 0x80, 0x20),
        qRgb(0x10, 0x10, 0x10)};
    // The modulo keeps an out-of-range value inside the table: 9 would give entry 0, green.
    return kColours[std::size_t(colour) % 9];
}

GraphicsScreenView::GraphicsScreenView(QWidget* parent)
    : QWidget(parent),
      m_image(sim::ScreenPixels::kWidth, sim::ScreenPixels::kHeight, QImage::Format_RGB32)
{
    m_image.fill(vdgColourRgb(sim::VdgColour::Black));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sim::ScreenPixels::kWidth, sim::ScreenPixels::kHeight);
}

QSize GraphicsScreenView::sizeHint() const
{
    // Twice the picture plus the 16 pixels paintEvent takes off for the border: 528 x 400 gives a
    // scale of exactly 2.
    return {2 * sim::ScreenPixels::kWidth + 16, 2 * sim::ScreenPixels::kHeight + 16};
}

void GraphicsScreenView::setPicture(const sim::ScreenPixels& picture)
{
    for (int y = 0; y < sim::ScreenPixels::kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = 0; x < sim::ScreenPixels::kWidth; ++x)
            line[x] = vdgColourRgb(picture.at(x, y));
    }
    update();
}

void GraphicsScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(vdgColourRgb(sim::VdgColour::Black)));
    // 256 x 192 pixels fill a 4:3 screen: each is as wide as it is high.
    const qreal scale = std::min((width() - 16) / qreal(sim::ScreenPixels::kWidth),
        (height() - 16) / qreal(sim::ScreenPixels::kHeight));
    // The smaller ratio wins, so the whole picture fits: a 784 x 400 widget gives min(3, 2) = 2, a
    // 512 x 384 picture with 136 pixels free at each side and 8 above and below.
    const QSizeF size(sim::ScreenPixels::kWidth * scale, sim::ScreenPixels::kHeight * scale);
    const QRectF target(
        QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_image);
}

void GraphicsScreenView::keyPressEvent(QKeyEvent* event)
{
    if (m_keyTarget)
        QCoreApplication::sendEvent(m_keyTarget, event);
    else
        QWidget::keyPressEvent(event);
}
