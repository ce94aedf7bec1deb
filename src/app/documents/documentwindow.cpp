#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>

DocumentWindow::DocumentWindow(DocumentId id, DocumentKind kind, QWidget* parent)
    : QWidget(parent), m_id(id), m_kind(kind), m_handler(documentKindHandler(kind))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_control = m_handler.makeControl(*this);
    layout->addWidget(m_control);
    setFocusProxy(m_control);
}

EditorControl* DocumentWindow::editorControl() const
{
    return qobject_cast<EditorControl*>(m_control);
}

HexEditor* DocumentWindow::hexEditor() const
{
    return qobject_cast<HexEditor*>(m_control);
}

bool DocumentWindow::isModified() const
{
    return m_handler.isModified(*this);
}

void DocumentWindow::setModified(bool modified)
{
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
    m_handler.setBytes(*this, bytes);
}

void DocumentWindow::addStyleBits(int bits)
{
    m_handler.addStyleBits(*this, bits);
}

void DocumentWindow::clearLineHighlights()
{
    m_handler.clearLineHighlights(*this);
}

void DocumentWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextMenu)
        return QWidget::contextMenuEvent(event);
    if (const QAction* chosen = m_contextMenu->exec(event->globalPos()))
        emit commandTriggered(chosen->data().toInt());
}
