#pragma once
#include <QColor>
#include <QFont>

class HexEditor;
class QMenu;
class QWidget;

// The hex window's background, the Windows colour value 0xF2EADF: that value
// holds blue, green, red from the high byte down, so it is a pale blue.
constexpr unsigned kHexBackgroundColorRef = 0xF2EADF;
QColor hexWindowBackground();

// What a new "hex" window does to its editor: hex editor font 2 for both
// bytes and addresses (the address column gets font 1 only when the fonts
// are pushed to all windows), the background above, an empty undo history.
void setUpHexEditor(HexEditor& editor, const QFont& hexFont2);

// The window's context menu in its order, separators included; each
// action's data() holds its command id. The caller owns the menu.
QMenu* makeHexContextMenu(QWidget* parent = nullptr);

// Carries out a command id forwarded to a hex window: undo, redo, cut, copy,
// paste, delete and select all on the editor, returning true. Find, Find
// and Replace and Change Font belong to the window and give false, as does every other id, which a
// hex window ignores (bookmark and error stepping among them).
bool performHexCommand(HexEditor& editor, int commandId);
