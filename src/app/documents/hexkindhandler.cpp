/*
 * Runs a document window whose control is a HexEditor: makes the editor, ties its signals to the
 * window's, and hands contents, fonts, commands and searches on to it. The calls made after
 * makeControl() reach the editor through hex(), which makes it first if the window has none yet.
 */
#include <app/documents/documentwindow.h>
#include <app/documents/hexkindhandler.h>
#include <app/editors/hexeditor.h>
#include <app/editors/hexwindowsetup.h>
#include <app/editors/searchtargets.h>
#include <app/shell/fontset.h>

HexEditor& HexKindHandler::hex(const DocumentWindow& window)
{
    return *window.hexEditor();
}

// The menu comes with the control, so a window still without its editor has no context menu from
// here either; contextMenuEvent() then falls back to QWidget's.
QWidget* HexKindHandler::makeControl(DocumentWindow& window) const
{
    auto* editor = new HexEditor(&window);
    // The hex editor leaves its right clicks to the window, which owns the menu.
    window.setContextMenu(makeHexContextMenu(&window));
    QObject::connect(
        editor, &HexEditor::modificationChanged, &window, &DocumentWindow::modifiedChanged);
    QObject::connect(
        editor, &HexEditor::contentsChanged, &window, &DocumentWindow::contentsChanged);
    return editor;
}

// Only the hex2 font is passed on here; when it is unset, a default QFont, the application's font,
// stands in.
void HexKindHandler::setUp(DocumentWindow& window, const KindContext& context) const
{
    setUpHexEditor(hex(window), context.fonts.hex2.value_or(QFont()));
}

void HexKindHandler::applySettings(DocumentWindow& window, const KindContext& context) const
{
    // Font 1, the addresses, joins only here.
    hex(window).setFonts(
        context.fonts.hex2.value_or(QFont()), context.fonts.hex1.value_or(QFont()));
}

bool HexKindHandler::perform(DocumentWindow& window, int command) const
{
    return performHexCommand(hex(window), command);
}

std::unique_ptr<SearchTarget> HexKindHandler::searchTarget(DocumentWindow& window) const
{
    return hexSearchTarget(hex(window));
}

bool HexKindHandler::isModified(const DocumentWindow& window) const
{
    return hex(window).isModified();
}

void HexKindHandler::setModified(DocumentWindow& window, bool modified) const
{
    hex(window).setModified(modified);
}

QByteArray HexKindHandler::bytes(const DocumentWindow& window) const
{
    return hex(window).bytes();
}

void HexKindHandler::setBytes(DocumentWindow& window, const QByteArray& bytes) const
{
    hex(window).setBytes(bytes);
}
