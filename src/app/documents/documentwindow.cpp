#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>

DocumentWindow::DocumentWindow(
    DocumentId id, DocumentKind kind, QWidget* parent, bool controlWhenNeeded)
    : QWidget(parent), m_id(id), m_kind(kind), m_handler(documentKindHandler(kind))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!controlWhenNeeded)
        makeControl();
}

QWidget* DocumentWindow::makeControl() const
{
    // Made for callers that only read; the window itself changes all the same.
    auto* self = const_cast<DocumentWindow*>(this);
    m_control = m_handler.makeControl(*self);
    layout()->addWidget(m_control);
    self->setFocusProxy(m_control);
    if (isVisible()) {
        // Shown and laid out at once, not at the next turn of the event loop:
        // the caller may paint the window or give it the focus right away.
        m_control->show();
        layout()->activate();
    }
    // Steps may add steps no more: the control is there.
    const std::vector<std::function<void()>> steps = std::move(m_stepsForControl);
    m_stepsForControl.clear();
    for (const auto& step : steps)
        step();
    return m_control;
}

void DocumentWindow::whenControlMade(std::function<void()> step)
{
    if (m_control)
        step();
    else
        m_stepsForControl.push_back(std::move(step));
}

EditorControl* DocumentWindow::editorControl() const
{
    return qobject_cast<EditorControl*>(control());
}

HexEditor* DocumentWindow::hexEditor() const
{
    return qobject_cast<HexEditor*>(control());
}

bool DocumentWindow::isModified() const
{
    if (!m_control && m_pendingModifiedKnown)
        return m_pendingModified;
    return m_handler.isModified(*this);
}

void DocumentWindow::setModified(bool modified)
{
    // A change of the flag is told at once (the tab's mark, the recovery
    // store): that takes the control itself.
    if (!m_control && (!m_pendingModifiedKnown || modified == m_pendingModified)) {
        m_pendingModifiedKnown = true;
        m_pendingModified = modified;
        m_stepsForControl.push_back([this, modified] { m_handler.setModified(*this, modified); });
        return;
    }
    m_handler.setModified(*this, modified);
}

QByteArray DocumentWindow::bytes() const
{
    return m_handler.bytes(*this);
}

QByteArray DocumentWindow::printedBytes() const
{
    return m_handler.printedBytes(*this);
}

void DocumentWindow::setBytes(const QByteArray& bytes)
{
    if (!m_control)
        m_pendingModifiedKnown = false;
    whenControlMade([this, bytes] { m_handler.setBytes(*this, bytes); });
}

void DocumentWindow::addStyleBits(int bits)
{
    whenControlMade([this, bits] { m_handler.addStyleBits(*this, bits); });
}

void DocumentWindow::clearLineHighlights()
{
    whenControlMade([this] { m_handler.clearLineHighlights(*this); });
}

void DocumentWindow::paintEvent(QPaintEvent* event)
{
    // Seen at last (the windows in front were moved, tiled or closed): the
    // control is made, outside the painting, and paints itself.
    if (!m_control)
        QTimer::singleShot(0, this, [this] { control(); });
    QWidget::paintEvent(event);
}

void DocumentWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextMenu)
        return QWidget::contextMenuEvent(event);
    // exec() returns null when the menu is dismissed, and then no command is emitted.
    if (const QAction* chosen = m_contextMenu->exec(event->globalPos()))
        emit commandTriggered(chosen->data().toInt());
}
