#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <app/shell/activationkeeper.h>

ActivationKeeper::ActivationKeeper(
    QWidget& frame, std::function<void()> focusDocument, QObject* parent)
    : QObject(parent), m_frame(&frame), m_focusDocument(std::move(focusDocument))
{
    qApp->installEventFilter(this);
}

bool ActivationKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A dialog of the frame, or one owned by no window (the message boxes).
        const QWidget* owner = widget->parentWidget();
        if (widget->isWindow() && widget->windowType() == Qt::Dialog && m_frame &&
            (!owner || owner->window() == m_frame) && !m_queued) {
            // Once the dialog's own event loop is over and the command that
            // showed it has done its work (a new document made, say).
            m_queued = true;
            QMetaObject::invokeMethod(this, &ActivationKeeper::giveBack, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void ActivationKeeper::giveBack()
{
    m_queued = false;
    if (!m_frame || !m_frame->isVisible())
        return;
    // Another dialog of the frame still open keeps the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_frame)
        return;
    QWidget* active = QApplication::activeWindow();
    if (active && active != m_frame && active->isVisible() && active->windowType() == Qt::Dialog)
        return; // a modeless dialog the user went on to, such as Find
    if (active != m_frame)
        m_frame->activateWindow();
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_frame)
        m_focusDocument();
}
