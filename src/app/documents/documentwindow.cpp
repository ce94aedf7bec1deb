#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "editors/hexeditor.h"
#include "editors/hexwindowsetup.h"
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

DocumentWindow::DocumentWindow(DocumentId id, DocumentKind kind, QWidget* parent)
    : QWidget(parent), m_id(id), m_kind(kind)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    switch (kind) {
    case DocumentKind::Asm:
    case DocumentKind::Text:
    case DocumentKind::Readout:
        m_editor = new EditorControl(this);
        layout->addWidget(m_editor);
        connect(
            m_editor, &EditorControl::contextMenuCommand, this, &DocumentWindow::commandTriggered);
        break;
    case DocumentKind::Hex:
        m_hex = new HexEditor(this);
        layout->addWidget(m_hex);
        m_hexMenu = makeHexContextMenu(this);
        break;
    case DocumentKind::Dasm:
        m_grid = new QTableView(this);
        layout->addWidget(m_grid);
        break;
    }
    setFocusProxy(control());
}

QWidget* DocumentWindow::control() const
{
    if (m_editor)
        return m_editor;
    if (m_hex)
        return m_hex;
    return m_grid;
}

bool DocumentWindow::isModified() const
{
    if (m_editor)
        return m_editor->modifyFlag();
    if (m_hex)
        return m_hex->isModified();
    // The disassembler keeps no modified state.
    return false;
}

void DocumentWindow::setModified(bool modified)
{
    if (m_editor)
        m_editor->setModifyFlag(modified);
    else if (m_hex)
        m_hex->setModified(modified);
}

QByteArray DocumentWindow::bytes() const
{
    if (m_editor)
        return m_editor->bytes();
    if (m_hex)
        return m_hex->bytes();
    return {};
}

void DocumentWindow::setBytes(const QByteArray& bytes)
{
    if (m_editor)
        m_editor->setBytes(bytes);
    else if (m_hex)
        m_hex->setBytes(bytes);
}

void DocumentWindow::addStyleBits(int bits)
{
    if (m_editor)
        m_editor->addStyleBits(bits);
}

void DocumentWindow::clearLineHighlights()
{
    if (m_editor)
        m_editor->clearLineHighlights();
}

void DocumentWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The hex editor leaves its right clicks to the window, which owns the menu.
    if (!m_hexMenu)
        return QWidget::contextMenuEvent(event);
    if (const QAction* chosen = m_hexMenu->exec(event->globalPos()))
        emit commandTriggered(chosen->data().toInt());
}
