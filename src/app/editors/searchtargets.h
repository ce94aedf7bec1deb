#pragma once
#include <core/editors/searchtarget.h>

#include <memory>

class DocumentWindow;
class EditorControl;
class HexEditor;
class QAbstractItemView;

// The search targets of the document windows, made afresh for each search so
// that a search always works on the window current at that moment.

// Source, text and readout windows: the editor's own search (its whole-word
// rule and case folding). Replace All replaces match by match inside one undo
// step rather than the whole stretch at once: marks, line highlights and
// folds stay on their lines.
std::unique_ptr<SearchTarget> editorSearchTarget(EditorControl& editor);

// Hex windows: a text search over the bytes (see findInBytes). The find text
// is taken as the bytes of its local 8-bit form; case-blind search folds only
// ASCII letters, so any byte value can be looked for exactly.
std::unique_ptr<SearchTarget> hexSearchTarget(HexEditor& hex);

// The disassembler grid: each cell, row by row, is one position; a cell
// matches when its shown text holds the find text. The grid keeps no undo
// history, so it only searches.
std::unique_ptr<SearchTarget> gridSearchTarget(QAbstractItemView& grid);

// The target of a document window of any kind; null when there is none.
std::unique_ptr<SearchTarget> searchTargetFor(DocumentWindow* window);
