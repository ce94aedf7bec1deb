/*
 * Carries out a document window's requests on the EditorControl inside it and passes the control's
 * signals on as the window's own. Each call finds the control through editor(), which makes it
 * first if it is still missing, so even a question such as isModified() can create it.
 */
#include <app/documents/documentwindow.h>
#include <app/documents/editorkindhandler.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/searchtargets.h>

// The window's control must be an EditorControl: for another class editorControl() returns null.
EditorControl& EditorKindHandler::editor(const DocumentWindow& window)
{
    return *window.editorControl();
}

// Must not use editor() or window.control(): the window stores the control only after this
// returns, so asking for it here would call makeControl() again without end.
QWidget* EditorKindHandler::makeControl(DocumentWindow& window) const
{
    auto* editor = new EditorControl(&window);
    QObject::connect(
        editor, &EditorControl::contextMenuCommand, &window, &DocumentWindow::commandTriggered);
    QObject::connect(
        editor, &EditorControl::modifyFlagChanged, &window, &DocumentWindow::modifiedChanged);
    QObject::connect(
        editor, &EditorControl::textChanging, &window, &DocumentWindow::contentsChanged);
    return editor;
}

std::unique_ptr<SearchTarget> EditorKindHandler::searchTarget(DocumentWindow& window) const
{
    return editorSearchTarget(editor(window));
}

bool EditorKindHandler::isModified(const DocumentWindow& window) const
{
    return editor(window).modifyFlag();
}

void EditorKindHandler::setModified(DocumentWindow& window, bool modified) const
{
    editor(window).setModifyFlag(modified);
}

QByteArray EditorKindHandler::bytes(const DocumentWindow& window) const
{
    return editor(window).bytes();
}

void EditorKindHandler::setBytes(DocumentWindow& window, const QByteArray& bytes) const
{
    editor(window).setBytes(bytes);
}

void EditorKindHandler::addStyleBits(DocumentWindow& window, int bits) const
{
    editor(window).addStyleBits(bits);
}

void EditorKindHandler::clearLineHighlights(DocumentWindow& window) const
{
    editor(window).clearLineHighlights();
}
