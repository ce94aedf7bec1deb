#pragma once
#include <QFont>

#include <cstdint>
#include <optional>

class EditorControl;
struct Settings;
class QMenu;
class QWidget;

constexpr uint32_t kTextBackgroundColorRef = 0xF6F6F6;
constexpr uint32_t kReadoutBackgroundColorRef = 0xC0FFDE; // a pale green

// What a new "text" window does to its editor, in order: no folding buttons
// and no highlighting, the font (the editor's default when there is none),
// tab width, the 44-pixel line-number column and auto indent from the
// settings, the background, an empty undo history, the context menu.
// Greeting texts add read-only and no line numbers on top (createNewFile's
// extra style bits).
void setUpTextEditor(
    EditorControl& editor, const Settings& settings, const std::optional<QFont>& textFont);

// What the readout window does to its editor, in order: an empty undo
// history, no line numbers, no folding buttons and no highlighting, the
// background, the font, the tab width. Auto indent and the line-number
// width are left as the editor has them.
void setUpReadout(
    EditorControl& editor, const Settings& settings, const std::optional<QFont>& readoutFont);

// The context menu of text and readout windows: the source editor's without
// the error entries. The caller owns the menu.
QMenu* makeTextContextMenu(QWidget* parent = nullptr);

// Carries out a command id forwarded to a text or readout window: the
// editing commands and bookmark stepping; returns true. Next Error Line and
// Previous Error are ignored here and give false, as do Find, Find and
// Replace and Change Font, which belong to the window.
bool performTextCommand(EditorControl& editor, int commandId);
