#include <QProgressBar>
#include <app/shell/pacedprogress.h>

namespace {

constexpr int kFrameMs = 16;

} // namespace

PacedProgress::PacedProgress(QProgressBar& bar, QObject* parent)
    : QObject(parent), m_bar(bar), m_position(bar.value())
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(kFrameMs);
    connect(&m_pending, &QTimer::timeout, this, [this] { show(); });
}

void PacedProgress::setRange(int minimum, int maximum)
{
    // The position held back is the one the new range is applied to.
    if (m_pending.isActive())
        m_bar.setValue(m_position);
    m_pending.stop();
    m_bar.setRange(minimum, maximum);
    m_position = m_bar.value();
    // The first position of a new range is shown at once.
    m_sinceShown.invalidate();
}

void PacedProgress::setPosition(int position)
{
    m_position = qBound(m_bar.minimum(), position, m_bar.maximum());
    const bool end = m_position == m_bar.minimum() || m_position == m_bar.maximum();
    if (end || !m_sinceShown.isValid() || m_sinceShown.elapsed() >= kFrameMs)
        show();
    else if (!m_pending.isActive())
        m_pending.start();
}

void PacedProgress::step()
{
    setPosition(qMin(m_position + 1, m_bar.maximum()));
}

void PacedProgress::show()
{
    m_pending.stop();
    m_bar.setValue(m_position);
    m_sinceShown.start();
}
