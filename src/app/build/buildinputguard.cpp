#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <app/build/buildinputguard.h>

BuildInputGuard::BuildInputGuard(QWidget* stopButton, QWidget* frame, std::function<void()> stop)
    : m_stopButton(stopButton), m_frame(frame), m_stop(std::move(stop))
{
}

bool BuildInputGuard::isStopButton(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && m_stopButton && (widget == m_stopButton || m_stopButton->isAncestorOf(widget));
}

bool BuildInputGuard::pressesStopButton(QObject* watched, QEvent* event) const
{
    if (isStopButton(watched))
        return true;
    // A press of the pointer reaches the top-level window first and only then
    // the widget under it: the window's press has to pass when that widget is
    // the stop button.
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !m_stopButton)
        return false;
    QWidget* top = m_stopButton->window();
    if (top->windowHandle() != window)
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    return isStopButton(top->childAt(at));
}

bool BuildInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_active)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_stop)
            m_stop();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return !pressesStopButton(watched, event);
    case QEvent::MouseButtonRelease:
        // A window's release passes: it goes on to the widget the press went
        // to, which may be the stop button though the pointer has left it, and
        // is kept from any other widget there.
        return !isStopButton(watched) && !qobject_cast<QWindow*>(watched);
    case QEvent::ShortcutOverride:
        // Taken as the focus widget's own key, the key comes as a key press
        // (above) rather than as a shortcut: the left panel's own Escape
        // would otherwise swallow the stop.
        event->accept();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod: return true;
    case QEvent::Close:
        // The user's close request waits for the build's end.
        return event->spontaneous();
    case QEvent::Timer:
        // The timed backup would save in the middle of the build.
        return watched == m_frame;
    default: return false;
    }
}
