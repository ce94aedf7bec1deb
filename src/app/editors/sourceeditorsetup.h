#pragma once
#include <app/editors/editorcontrol.h>
#include <utility>

#include <QFont>
#include <QList>

#include <array>
#include <cstdint>
#include <optional>

struct Settings;
class QMenu;
class QWidget;

// The line from which the next walk of the fold marks starts. One value is
// shared by every source window; whoever owns the windows owns it.
struct FoldWalkState {
    unsigned lastWalkedLine = 0;
};

// A highlight word list of the source editor: its colour as a Windows colour
// value and its words, separated by single blanks.
struct SourceWordList {
    uint32_t colorRef;
    const char* words;
};

// Registers, the 6809 and 6309 mnemonics in six lists, branches and jumps,
// the assembler directives: in the order they are given to the editor.
extern const std::array<SourceWordList, 9> kSourceWordLists;

// The twelve folding blocks of the source editor, in the order they are tried.
QList<BlockDefinition> sourceBlockDefinitions();

constexpr uint32_t kSourceBackgroundColorRef = 0xBBEEEE;
constexpr uint32_t kSourceCommentColorRef = 0x5B8E8E; // the background less 0x606060
constexpr uint32_t kSourceNumberColorRef = 0x604000;
constexpr int kEditorLineNumberWidth = 44; // pixels, whatever the font

// The tab width setting as the editor takes it.
int editorTabWidth(const Settings& settings);

// What a new "asm" window does to its editor, in order: "*" and ";" comments,
// the font (the editor's default when there is none), the word lists, tab
// width and the line-number column, auto indent, the colours, an empty undo
// history, the block definitions, the context menu. From then on every
// report of the editor keeps the fold marks up to date, and the editor's
// fold-all and unfold-all requests are served. `walk` must outlive the editor.
void setUpSourceEditor(EditorControl& editor, const Settings& settings,
    const std::optional<QFont>& codeFont, FoldWalkState& walk);

// The context menu of editor windows in its order, separators included; each
// action's data() holds its command id. The source editor's menu begins with
// Next Error and Previous Error. The caller owns the menu.
QMenu* makeEditorContextMenu(bool withErrorEntries, QWidget* parent = nullptr);
QMenu* makeSourceContextMenu(QWidget* parent = nullptr);

// Carries out a command id forwarded to a source window: the editing
// commands, error and bookmark stepping; returns true. Find, Find and
// Replace and Change Font belong to the window and give false,
// as does every id the window does not know.
bool performSourceCommand(EditorControl& editor, int commandId);

// The mark operations of source, text and readout windows. The caret line is
// the line of the selection start.
// Gives the caret line the mark, or takes it away; a mark of another kind stays.
void toggleMark(EditorControl& editor, int kind);
// Puts the caret, nothing selected, at the start of the next / previous line
// with the mark and scrolls it into view; with none, nothing changes.
void nextMark(EditorControl& editor, int kind);
void previousMark(EditorControl& editor, int kind);
void clearMarks(EditorControl& editor, int kind);

// Keeps the fold marks up to date after a report of the editor. A click in
// the mark column folds a line with the unfolded mark, unfolds one with a
// folded mark and removes any other mark. After a change of the text, every
// line from the last walked line to the caret line is looked at: a line that
// opens a block gets the folded or unfolded mark and its divider line; a line
// that no longer opens one loses its fold mark (and its hidden lines show).
// The caret line becomes the last walked line, except after a click.
void updateFoldMarks(EditorControl& editor, const SelectionChange& change, FoldWalkState& walk);

// Folding and unfolding every block, definition by definition in table order;
// the caret is then scrolled into view.
// Gives the lines in view the fold marks the walk would give them (a text
// as loaded has had no walk): mark 1, or 2 over hidden lines,
// on a line that opens a block, unless it carries a mark already or opens a
// block that does not nest inside one of its kind.
void markBlocksInView(EditorControl& editor);
// The first and last document lines in view.
std::pair<int, int> linesInView(EditorControl& editor);
void foldAllSourceBlocks(EditorControl& editor);
void unfoldAllSourceBlocks(EditorControl& editor);
