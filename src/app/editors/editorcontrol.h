#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <Qsci/qsciscintilla.h>

#include <core/editors/blockdefinition.h>
#include <core/editors/blockmatcher.h>
#include <core/editors/linesource.h>

#include <cstdint>

class AsmLexer;
class QMenu;

// A Windows colour value holds blue, green and red from the high byte down
// (0x00BBGGRR), the reverse of the order QColor's hex form reads.
QColor fromColorRef(uint32_t colorRef);
uint32_t toColorRef(const QColor& colour);

// What the editor reports after its selection or its text changed: enough
// for the fold marks to be kept up to date.
struct SelectionChange {
    int selectionStart = 0;
    int selectionEnd = 0;
    bool markMarginClick = false; // the user clicked the mark column at caretLine
    int caretLine = 0;
    int caretLineStart = 0; // position of the caret line's first character
    bool changed = false; // the text changed since the last report
    int wordGroup = 0; // the editor has one group of word lists: always 0
};

// The colours of the editor; the set-ups read them, change some and write
// them back, so that the others stay as the editor has them.
struct EditorColours {
    QColor background;
    QColor text;
    QColor selectionBackground;
    QColor selectionText;
    QColor comment;
    QColor number;
    QColor lineNumbers;
    QColor lineNumbersBackground;

    bool operator==(const EditorColours&) const = default;
};

// The editor of source, text and readout windows: QScintilla with what those
// windows rely on, in the terms they use it in.
//
// The text is bytes: every byte value goes in and comes out unchanged and
// line ends (CR LF, LF, CR) stay as they are. A position is a byte offset.
//
// Each line carries at most one mark (kinds 1 to 15: 1 and 2 the unfolded and
// folded block marks, 3 the bookmark, 7 the error mark, 8 a further folded
// mark), and independently one highlight value (5 marks an error line).
//
// The engine is told about text changes only before they happen: its
// notification after each change costs time in proportion to the change's
// offset in the text, which makes a large document crawl. So `textChanged`
// is never emitted; the report of `selectionChangeReported` says whether the
// text changed.
class EditorControl : public QsciScintilla, private LineSource {
    Q_OBJECT

public:
    // Style bits the windows add.
    static constexpr int kNoLineNumbers = 0x2;
    static constexpr int kNoFoldingButtons = 0x4;
    static constexpr int kNoHighlighting = 0x20;
    static constexpr int kReadOnly = 0x100;

    static constexpr int kNoMark = 0;
    static constexpr int kUnfoldedBlockMark = 1;
    static constexpr int kFoldedBlockMark = 2;
    static constexpr int kBookmark = 3;
    static constexpr int kErrorMark = 7;
    static constexpr int kFurtherFoldedMark = 8;
    static constexpr int kBreakpointMark = 9; // the simulator's breakpoints
    static constexpr int kMaxMarkKind = 15;

    static constexpr int kExecutionHighlight = 2; // the line the simulator stopped on
    static constexpr int kErrorHighlight = 5;
    static constexpr int kMaxHighlight = 8;

    static constexpr int kFindWholeWord = 2;
    static constexpr int kFindMatchCase = 4;

    explicit EditorControl(QWidget* parent = nullptr);
    ~EditorControl() override;

    AsmLexer* asmLexer() const { return m_lexer; }

    // --- text ---
    // Replaces the whole text as loading a file does: the undo history is
    // emptied, the modify flag cleared, marks, highlights and folds removed,
    // the caret put at 0. Works on a read-only editor too. A line typed later
    // ends as the first line of the text does (CR LF when it has none).
    void setBytes(const QByteArray& bytes);
    QByteArray bytes() const;
    // Appends at the end, puts the caret there and scrolls it into view. Costs
    // time in proportion to the bytes appended, not to the text already there.
    void appendBytes(const QByteArray& bytes);
    // Appends output streaming in from a program: it is no typing, so no undo
    // step is kept (the undo history is emptied), and the caret and the view
    // stay where they are until showEnd(), which a stream calls once before
    // the next repaint rather than after every piece.
    void appendOutput(const QByteArray& bytes);
    // For a text that is never coloured, such as a build's output: the
    // engine keeps no style byte beside each character, which halves what a
    // growing stream costs in memory and in copying. Empties the text.
    void dropStyleBytes();
    // Puts the caret at the end of the text and scrolls it into view.
    void showEnd();
    // Replaces the selection with the bytes (one undo step) and leaves the caret
    // after them. Nothing happens on a read-only editor.
    void replaceSelectionBytes(const QByteArray& bytes);
    QByteArray lineBytes(int line) const; // without the line end
    int textLength() const;
    int lineCount() const override;
    int lineFromPosition(int position) const;
    int positionFromLine(int line) const;

    // --- selection and caret ---
    // -1 as start and end puts the caret at the end; an end of -1 means the
    // end of the text, so (0, -1) selects everything.
    void setSelectionRange(int start, int end);
    int selectionStartPosition() const;
    int selectionEndPosition() const;
    int caretPosition() const;
    int caretLine() const;
    void scrollCaretIntoView();
    // Scrolls so that the caret line stands in the middle of the view. The
    // selection is first unfolded into view: a match or a mark found in a
    // folded block would otherwise be selected, and typed over, unseen.
    void centreCaretLine();
    // Searches [from, to) for the bytes; from > to searches backwards from
    // `from` down to `to`. Returns the match's start, or -1.
    int findBytes(const QByteArray& what, int from, int to, int flags, int* matchEnd = nullptr);

    // --- state ---
    bool modifyFlag() const;
    void setModifyFlag(bool modified);
    void emptyUndoBuffer();

    void setStyleBits(int bits);
    void addStyleBits(int bits) { setStyleBits(m_styleBits | bits); }
    int styleBits() const { return m_styleBits; }
    // The width given; the column shows it unless kNoLineNumbers is set.
    void setLineNumberWidth(int pixels);
    int lineNumberWidth() const { return m_lineNumberWidth; }
    int shownLineNumberWidth() const;

    void setEditorFont(const QFont& font);
    QFont editorFont() const; // the font last given
    static QFont defaultEditorFont();
    EditorColours colours() const { return m_colours; }
    void setColours(const EditorColours& colours);
    void redraw();

    // --- highlighting ---
    void clearWordLists();
    void addWordList(const QColor& colour, const QByteArray& words);
    void addLineCommentCharacter(char character);
    void setCommentBlock(const QByteArray& start, const QByteArray& end);

    // --- marks and highlights ---
    // Kind 0 removes the line's mark; any other kind replaces it.
    void setMark(int line, int kind);
    int mark(int line) const;
    void clearMarks(int kind);
    // The nearest line after / before `line` with that mark, or -1.
    int nextMarkedLine(int line, int kind) const;
    int previousMarkedLine(int line, int kind) const;
    void setLineHighlight(int line, int value);
    int lineHighlight(int line) const;
    // Every line's highlight back to 0 at once, as setting each line to 0 does.
    void clearLineHighlights();

    // --- blocks and folding ---
    int addBlockDefinition(const BlockDefinition& definition);
    const QList<BlockDefinition>& blockDefinitions() const { return m_blocks; }
    bool lineOpensBlock(int line, int definition) const;
    // The first definition, in the order they were added, that the line opens; -1 if none.
    int firstBlockOpenedBy(int line) const;
    bool lineInsideBlock(int line, int definition) const;
    // Hides the block the line opens and gives the line the folded mark. When
    // the definition finds no end, the other definitions with the same start
    // text are tried in order. Returns false when nothing could be hidden.
    bool foldBlock(int line, int definition);
    // Shows the lines hidden after the line, across lines that stay visible in a
    // folded block ("else"), so whatever folding hid there, even after the text
    // changed. Blocks folded inside stay folded. A folded mark becomes the
    // unfolded mark.
    void unfoldBlock(int line);
    // Unfolds the blocks that hide the line, outermost first, so that it
    // shows; blocks folded around other lines stay folded.
    void revealLine(int line);
    void foldAllBlocks(int definition);
    void unfoldAllBlocks(int definition);
    bool isLineHidden(int line) const;
    void setDividerLine(int line, bool on);
    bool hasDividerLine(int line) const;

    // The context menu shown on a right click; the command id in the data()
    // of the chosen action is reported by contextMenuCommand.
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const { return m_contextMenu; }

    // The clipboard carries the selected bytes unchanged beside their text (the
    // engine's own copy turns NUL into a blank and its paste converts line
    // ends), under the flavour the hex editor uses, so bytes move unchanged
    // between hex and text windows too.
    static constexpr const char* kBytesMimeType = "application/octet-stream";
    QByteArray selectedBytes() const;
    void copy() override;
    void cut() override;
    void paste() override;

    // Sends the report of the current state now, as a change would.
    void reportSelectionChange(bool markMarginClick = false, int line = -1);

signals:
    void selectionChangeReported(const SelectionChange& change);
    void modifyFlagChanged(bool modified);
    // A whole new text was put in (setBytes).
    void textLoaded();
    // The text is about to change (typing, pasting, undo, loading, appending).
    // Sent before each change, so it costs nothing per byte; for those that
    // only need to know that the text changes, not how.
    void textChanging();
    void contextMenuCommand(int commandId);
    // Ctrl + click in the mark column asks to fold all, Ctrl + Shift + click to unfold all.
    void foldAllRequested();
    void unfoldAllRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setDocumentDefaults();
    class ReadOnlyLift;

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    void applyMarginLayout();
    int lineNumberColumnWidth() const;
    void updateLineNumberWidth();
    void notifyModifyFlag();
    void onMarginClicked(int margin, int line, Qt::KeyboardModifiers modifiers);
    // LineSource: the first part of the line, valid until the next call.
    const QByteArray& lineHead(int line) const override;
    // The block rules over this editor's text, as it stands.
    BlockMatcher blocks() const;
    void hideLines(const QList<int>& lines);
    bool isFolded(int line) const;
    int highlightMarkerOfLine(int line) const;
    // Before a deletion: removes the marks and highlights of the lines it removes whole.
    void dropMarksOfRemovedLines(int position, int length);

    AsmLexer* m_lexer = nullptr;
    QMenu* m_contextMenu = nullptr;
    QList<BlockDefinition> m_blocks;
    EditorColours m_colours;
    QFont m_font;
    mutable QByteArray m_lineHead;
    int m_styleBits = 0;
    int m_lineNumberWidth = 0;
    int m_lineDigitsOf = 1; // the line count the number column was sized for
    bool m_forcedModified = false;
    bool m_reportedModified = false;
    bool m_textChanged = false;
    long m_outputRoom = 0; // what appendOutput last had the engine allocate
};
