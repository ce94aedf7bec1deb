/*
 * Builds a strip of sunken panels as the status bar's parts and sets a progress bar, with a
 * PacedProgress over it, inside the fourth. The last part takes the remaining width; the others
 * are fixed by a table of right edges.
 */
#include <app/shell/framestatusbar.h>
#include <app/shell/pacedprogress.h>

#include <QHBoxLayout>
#include <QProgressBar>

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    auto* strip = new QWidget(this);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int left = 0;
    for (int i = 0; i < kPartCount; ++i) {
        auto* frame = new QFrame(strip);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        if (i < kPartCount - 1) {
            // A width is the distance from the previous edge: right edges of 100 and 250 would
            // give widths of 100 and 150.
            frame->setFixedWidth(kPartRightEdges[i] - left);
            left = kPartRightEdges[i];
            layout->addWidget(frame);
        } else {
            frame->setMinimumWidth(0);
            layout->addWidget(frame, 1);
        }
        m_parts[i] = frame;
    }
    m_progress = new QProgressBar(m_parts[3]);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(0, 0, 190, 16);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_paced = new PacedProgress(*m_progress, this);
    strip->setFixedHeight(18);
    // The parts start at the bar's left edge, so no margin of the bar's own.
    setContentsMargins(0, 0, 0, 0);
    // As a permanent widget, the strip is not covered by the bar's temporary messages.
    addPermanentWidget(strip, 1);
}
