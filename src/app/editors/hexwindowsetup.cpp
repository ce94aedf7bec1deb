/*
 * Gives a hex window its starting look, its context menu and the handling of the editing commands.
 * Menu and commands meet through the numeric command id: makeHexContextMenu stores it in the
 * action's data, and performHexCommand looks an id up in a table and runs the matching HexEditor
 * method. A new menu entry that the editor itself should carry out therefore needs a row in both
 * tables.
 */
#include <app/editors/hexwindowsetup.h>

#include <app/editors/hexeditor.h>
#include <core/shell/commandids.h>

#include <QMenu>

namespace {

struct MenuEntry {
    int id; // Cmd::None stands for a separator
    const char* text;
};

// In a document window the code editor font's id is that window's "Change
// Font"; the frame's Options menu uses it for the code editor font.
constexpr MenuEntry kContextMenu[] = {
    {Cmd::Find, "Find"},
    {Cmd::FindAndReplace, "Find and Replace"},
    {Cmd::None, nullptr},
    {Cmd::Cut, "Cut"},
    {Cmd::Copy, "Copy"},
    {Cmd::Paste, "Paste"},
    {Cmd::Delete, "Delete"},
    {Cmd::None, nullptr},
    {Cmd::SelectAll, "Select All"},
    {Cmd::None, nullptr},
    {Cmd::Undo, "Undo"},
    {Cmd::Redo, "Redo"},
    {Cmd::None, nullptr},
    {Cmd::CodeEditorFont, "Change Font"},
};

} // namespace

QColor hexWindowBackground()
{
    // QColor takes red, green, blue, so the low byte goes first: 0xF2EADF gives red 0xDF, green
    // 0xEA and blue 0xF2.
    return QColor(kHexBackgroundColorRef & 0xFF, (kHexBackgroundColorRef >> 8) & 0xFF,
        (kHexBackgroundColorRef >> 16) & 0xFF);
}

void setUpHexEditor(HexEditor& editor, const QFont& hexFont2)
{
    editor.setFonts(hexFont2, hexFont2);
    editor.setBackgroundColor(hexWindowBackground());
    editor.emptyUndoBuffer();
}

QMenu* makeHexContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const MenuEntry& entry : kContextMenu) {
        if (entry.id == Cmd::None) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.id);
    }
    return menu;
}

namespace {

struct HexCommand {
    Cmd::Id command;
    // The lambdas in the table capture nothing, so they convert to plain function pointers and the
    // table can be constexpr.
    void (*run)(HexEditor&);
};

constexpr HexCommand kHexCommands[] = {
    {Cmd::Cut, [](HexEditor& e) { e.cut(); }},
    {Cmd::Copy, [](HexEditor& e) { e.copy(); }},
    {Cmd::Paste, [](HexEditor& e) { e.paste(); }},
    {Cmd::Delete, [](HexEditor& e) { e.deleteSelection(); }},
    {Cmd::SelectAll, [](HexEditor& e) { e.selectAll(); }},
    {Cmd::Undo, [](HexEditor& e) { e.undo(); }},
    {Cmd::Redo, [](HexEditor& e) { e.redo(); }},
};

} // namespace

bool performHexCommand(HexEditor& editor, int commandId)
{
    for (const HexCommand& row : kHexCommands) {
        if (row.command == commandId) {
            row.run(editor);
            return true;
        }
    }
    return false;
}
