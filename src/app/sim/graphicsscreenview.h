#pragma once
// The CoCo's graphics screen (PMODE 0-4 and the VDG's other graphics modes) drawn from the
// simulator's 256 x 192 colour index picture, scaled to fit with the machine's 4:3 shape and
// a black border. Keys pressed while it has the focus go where the text screen sends them.

#include <core/sim/videoframe.h>

#include <QImage>
#include <QWidget>

// How the debugger shows each of the VDG's colours.
QRgb vdgColourRgb(sim::VdgColour colour);

class GraphicsScreenView : public QWidget {
    Q_OBJECT
public:
    explicit GraphicsScreenView(QWidget* parent = nullptr);

    void setPicture(const sim::ScreenPixels& picture);
    const QImage& image() const { return m_image; }
    // The widget that takes the keys typed here.
    void setKeyTarget(QWidget* target) { m_keyTarget = target; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_image;
    QWidget* m_keyTarget = nullptr;
};
