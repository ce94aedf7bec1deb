#include "editors/hexwindowsetup.h"

#include "editors/hexeditor.h"
#include "shell/commandids.h"

#include <QMenu>

namespace {

struct MenuEntry {
    int id; // Cmd::None stands for a separator
    const char* text;
};

// In a document window 157 is that window's "Change Font"; the frame's
// Options menu uses the same id for the code editor font.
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

bool performHexCommand(HexEditor& editor, int commandId)
{
    switch (commandId) {
    case Cmd::Cut: editor.cut(); return true;
    case Cmd::Copy: editor.copy(); return true;
    case Cmd::Paste: editor.paste(); return true;
    case Cmd::Delete: editor.deleteSelection(); return true;
    case Cmd::SelectAll: editor.selectAll(); return true;
    case Cmd::Undo: editor.undo(); return true;
    case Cmd::Redo: editor.redo(); return true;
    default: return false;
    }
}
