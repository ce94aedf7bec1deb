/*
 * Prepares an editor for source text and keeps its fold marks in step with editing, clicks and
 * scrolling. setUpSourceEditor installs the words, colours, block definitions and menu, then
 * connects the signals: selection reports go to updateFoldMarks, which walks the lines between the
 * one last visited and the caret, while loading and view updates lead to markBlocksInView for the
 * lines on screen. The marks on the lines are the shared state, since clicks and later walks read
 * them back to decide what to do. Menu ids are carried out by performSourceCommand through a
 * table.
 */
#include <app/editors/sourceeditorsetup.h>
#include <memory>

#include <core/settings/settings.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <climits>

// The colours are Windows colour values with red in the low byte, so 0x800000 is a dark blue,
// 0x800080 a purple and 0x008000 a green. Adjacent string literals are joined without a gap: the
// space before a closing quote keeps the last word of one piece apart from the first word of the
// next.
const std::array<SourceWordList, 9> kSourceWordLists = {{
    {0x800080, "A B D E F W V X Y U ZZ Z S PC PCR CC DP MD Q"},
    {0x800000,
        "ABX ADCA ADCB ADCD ADDA ADDB ADDD ADDE ADDF ADDW ANDA ANDB ANDCC ANDD ASLA ASLB ASLD ASL "
        "LSLA LSLB LSLD LSL ASRA ASRB ASRD ASR BITA BITB BITD BITMD"},
    {0x800000,
        "CLRA CLRB CLRD CLRE CLRF CLRW CLR CMPA CMPB CMPD CMPE CMPF CMPS CMPU CMPW CMPX CMPY COMA "
        "COMB "
        "COMD COME COMF COMW COM CWAI DAA DECA DECB DECD DECE DECF DECW DEC DIVD DIVQ"},
    {0x800000,
        "EORA EORB EORD EXG INCA INCB INCD INCE INCF INCW INC LDA LDB LDD LDU LDX LDE LDF LDW LDQ "
        "LDS "
        "LDY LDMD LEAS LEAU LEAX LEAY LSRA LSRB LSRD LSRW LSR MULD MUL NEGA NEGB"},
    {0x800000,
        "NEGD NEG NOP ORA ORB ORCC ORD PSHS PSHU PSHSW PSHUW PULS PULU PULSW PULUW ROLA ROLB ROLD "
        "ROLW "
        "ROL RORA RORB RORD RORW ROR RTI RTS SBCA SBCB SBCD SEXW SEX STA STB STD STE STF STQ"},
    {0x800000,
        "STS STU STW STX STY SUBA SUBB SUBD SUBE SUBF SUBW SWI3 SWI2 SWI SYNC TSTA TSTB TSTD TSTE "
        "TSTF "
        "TSTW TST BAND BIAND BOR BIOR BEOR BIEOR LDBT STBT OIM AIM EIM TIM"},
    {0x800000, "ADCR ADDR ANDR CMPR EORR ORR SBCR SUBR COPY TFRP COPY- TFRM IMP TFRS EXP TFRR TFR"},
    {0x800000,
        "BCC LBCC BCS LBCS BEQ LBEQ BGE LBGE BHI LBHI BHS LBHS BLE LBLE BLO LBLO BLS LBLS BLT LBLT "
        "BGT "
        "LBGT BMI LBMI BNE LBNE BPL LBPL BRA LBRA BRN LBRN BSR LBSR BVC LBVC BVS LBVS JMP JSR"},
    {0x008000,
        "INCLUDE EMBED INCLUDEBIN SETDP SET EQU RMB ORG FCB FDB FCC FCS FCR FCN PAG TTL PAGE TITLE "
        "BYTE "
        "WORD DWORD FZB FZW FZQ RMW RMQ ENDIF IFP1 IFP2 IF ENDP ENDC ENDSTRUCT ENDUNION ENDU ENDS "
        "END COND"},
}};

// setUpSourceEditor adds the definitions in this order, and the block calls name a definition by
// its index. A click in the mark margin tries them from the first on, so order decides between
// entries with the same opening words, such as the two for "$ proc".
QList<BlockDefinition> sourceBlockDefinitions()
{
    return {
        {"$ proc", "$ endproc", {}, {}, 6},
        {"$ proc", "endproc", {}, {}, 6},
        {"if", "endif", "elseif", "else", 0},
        {"while", "endwhile", {}, {}, 0},
        {"struct", "ends", {}, {}, 6},
        {"#macro", "#endmacro", {}, {}, 14},
        {"$ begin", "endproc", {}, {}, 6},
        {"storage", "endstorage", {}, {}, 6},
        {"static", "endstatic", {}, {}, 6},
        {"const", "endconst", {}, {}, 6},
        {"readonly", "endreadonly", {}, {}, 6},
        {"var", "endvar", {}, {}, 6},
    };
}

int editorTabWidth(const Settings& settings)
{
    // The setting is an unsigned 32-bit value, and one above INT_MAX would not fit the int.
    // 4294967295 is cut to 2147483647; 0 passes through unchanged.
    return int(std::min<uint32_t>(settings.editor_tabwidth, INT_MAX));
}

namespace {

struct MenuEntry {
    int id; // 0 is a separator
    const char* text;
};

constexpr MenuEntry kErrorEntries[] = {
    {Cmd::NextErrorLine, "Next Error"},
    {Cmd::PreviousError, "Previous Error"},
    {0, nullptr},
};

constexpr MenuEntry kEditingEntries[] = {
    {Cmd::Find, "Find"},
    {Cmd::FindAndReplace, "Find and Replace"},
    {0, nullptr},
    {Cmd::Cut, "Cut"},
    {Cmd::Copy, "Copy"},
    {Cmd::Paste, "Paste"},
    {Cmd::Delete, "Delete"},
    {0, nullptr},
    {Cmd::SelectAll, "Select All"},
    {0, nullptr},
    {Cmd::Undo, "Undo"},
    {Cmd::Redo, "Redo"},
    {0, nullptr},
    {Cmd::ToggleBookmark, "Toggle Bookmark"},
    {Cmd::NextBookmark, "Next Bookmark"},
    {Cmd::PreviousBookmark, "Previous Bookmark"},
    {Cmd::ClearBookmarks, "Clear Bookmarks"},
    {0, nullptr},
    {Cmd::CodeEditorFont, "Change Font"},
};

// Taking the array by reference lets N be deduced, so tables of different lengths share this code.
// Separators are handled first because their text is null.
template <size_t N> void addEntries(QMenu* menu, const MenuEntry (&entries)[N])
{
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.id);
    }
}

} // namespace

QMenu* makeEditorContextMenu(bool withErrorEntries, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // The error table ends with its own separator, so the two groups join without one being added
    // here.
    if (withErrorEntries)
        addEntries(menu, kErrorEntries);
    addEntries(menu, kEditingEntries);
    return menu;
}

QMenu* makeSourceContextMenu(QWidget* parent)
{
    return makeEditorContextMenu(true, parent);
}

// The connections keep a reference to walk, so it must stay alive as long as the editor can report
// selection changes. Call this once per editor: a second call would connect the lambdas again, and
// each report would then be handled twice.
void setUpSourceEditor(EditorControl& editor, const Settings& settings,
    const std::optional<QFont>& codeFont, FoldWalkState& walk)
{
    editor.addLineCommentCharacter('*');
    editor.addLineCommentCharacter(';');
    editor.setEditorFont(codeFont.value_or(EditorControl::defaultEditorFont()));
    editor.clearWordLists();
    for (const SourceWordList& list : kSourceWordLists)
        editor.addWordList(fromColorRef(list.colorRef), list.words);
    editor.setTabWidth(editorTabWidth(settings));
    editor.setLineNumberWidth(kEditorLineNumberWidth);
    editor.setAutoIndent(settings.editor_auto_indent);
    // The colours are copied, changed in three places and set as a whole, so the remaining ones
    // stay as the editor had them.
    EditorColours colours = editor.colours();
    colours.background = fromColorRef(kSourceBackgroundColorRef);
    colours.comment = fromColorRef(kSourceCommentColorRef);
    colours.number = fromColorRef(kSourceNumberColorRef);
    editor.setColours(colours);
    editor.emptyUndoBuffer();
    for (const BlockDefinition& definition : sourceBlockDefinitions())
        editor.addBlockDefinition(definition);
    // The editor is the menu's parent, so the menu is destroyed along with it.
    editor.setContextMenu(makeSourceContextMenu(&editor));

    QObject::connect(&editor, &EditorControl::selectionChangeReported, &editor,
        [&editor, &walk](const SelectionChange& change) { updateFoldMarks(editor, change, walk); });
    // A text as loaded has had no walk: the lines that come into view get
    // their fold marks then, so that a large file loads no slower. The
    // engine reports while it paints; the marks are set once that is over,
    // and only when other lines came into view (a scroll, a larger window)
    // or the text was replaced, so that typing pays next to nothing for it.
    struct InView {
        int first = -1;
        int last = -1;
        bool queued = false;
    };
    // The lambdas below are run after this function has returned, so they share ownership of the
    // state; it lives as long as one of them does.
    auto inView = std::make_shared<InView>();
    // However many updates arrive before the event loop runs the queued call, one call is pending
    // at a time. With the editor as its context object, a pending call is dropped if the editor is
    // destroyed first.
    const auto markSoon = [&editor, inView] {
        if (inView->queued)
            return;
        inView->queued = true;
        QMetaObject::invokeMethod(
            &editor,
            [&editor, inView] {
                // Cleared before marking, so that an update caused by the new marks can queue
                // another look. That look finds the same first and last line and stops there,
                // which keeps the two from chasing each other.
                inView->queued = false;
                const auto [first, last] = linesInView(editor);
                if (first == inView->first && last == inView->last)
                    return;
                inView->first = first;
                inView->last = last;
                markBlocksInView(editor);
            },
            Qt::QueuedConnection);
    };
    QObject::connect(&editor, &EditorControl::textLoaded, &editor, [inView, markSoon] {
        // No range of real lines is -1 to -1, so the next look counts as new even when the loaded
        // text shows the same line numbers as the old one.
        inView->first = inView->last = -1;
        markSoon();
    });
    QObject::connect(
        &editor, &QsciScintillaBase::SCN_UPDATEUI, &editor, [markSoon] { markSoon(); });
    // Covers text that is already in the editor, without waiting for a signal.
    markSoon();
    QObject::connect(&editor, &EditorControl::foldAllRequested, &editor,
        [&editor] { foldAllSourceBlocks(editor); });
    QObject::connect(&editor, &EditorControl::unfoldAllRequested, &editor,
        [&editor] { unfoldAllSourceBlocks(editor); });
}

namespace {

struct SourceCommand {
    Cmd::Id command;
    void (*run)(EditorControl&);
};

constexpr SourceCommand kSourceCommands[] = {
    {Cmd::Cut, [](EditorControl& e) { e.cut(); }},
    {Cmd::Copy, [](EditorControl& e) { e.copy(); }},
    {Cmd::Paste, [](EditorControl& e) { e.paste(); }},
    {Cmd::Delete, [](EditorControl& e) { e.removeSelectedText(); }},
    {Cmd::Undo, [](EditorControl& e) { e.undo(); }},
    {Cmd::Redo, [](EditorControl& e) { e.redo(); }},
    {Cmd::SelectAll, [](EditorControl& e) { e.setSelectionRange(0, -1); }},
    {Cmd::NextErrorLine, [](EditorControl& e) { nextMark(e, EditorControl::kErrorMark); }},
    {Cmd::PreviousError, [](EditorControl& e) { previousMark(e, EditorControl::kErrorMark); }},
    {Cmd::ToggleBookmark, [](EditorControl& e) { toggleMark(e, EditorControl::kBookmark); }},
    {Cmd::NextBookmark, [](EditorControl& e) { nextMark(e, EditorControl::kBookmark); }},
    {Cmd::PreviousBookmark, [](EditorControl& e) { previousMark(e, EditorControl::kBookmark); }},
    {Cmd::ClearBookmarks, [](EditorControl& e) { clearMarks(e, EditorControl::kBookmark); }},
};

} // namespace

// Ids without a row, among them Find, Find and Replace and Change Font from the context menu,
// return false and leave the editor untouched, so the caller can handle them itself.
bool performSourceCommand(EditorControl& editor, int commandId)
{
    for (const SourceCommand& row : kSourceCommands) {
        if (row.command == commandId) {
            row.run(editor);
            return true;
        }
    }
    return false;
}

// Acts on the line where the selection starts. A mark is set only where there is none and removed
// only when it is of the same kind, so toggling a bookmark on a line with an error or fold mark
// changes nothing.
void toggleMark(EditorControl& editor, int kind)
{
    const int line = editor.lineFromPosition(editor.selectionStartPosition());
    const int present = editor.mark(line);
    if (present == EditorControl::kNoMark)
        editor.setMark(line, kind);
    else if (present == kind)
        editor.setMark(line, EditorControl::kNoMark);
}

namespace {

void caretToLine(EditorControl& editor, int line)
{
    // The caret moves first because the final scroll follows it, and the line is revealed before
    // that scroll so that there is a visible line to scroll to.
    const int position = editor.positionFromLine(line);
    editor.setSelectionRange(position, position);
    // A mark in a folded block: the caret must not sit on a line unseen.
    editor.revealLine(line);
    editor.scrollCaretIntoView();
}

} // namespace

// The search runs from the line where the selection starts. A negative result means there is no
// such mark to go to, and caret and view then stay as they are.
void nextMark(EditorControl& editor, int kind)
{
    const int line = editor.lineFromPosition(editor.selectionStartPosition());
    const int next = editor.nextMarkedLine(line, kind);
    if (next >= 0)
        caretToLine(editor, next);
}

void previousMark(EditorControl& editor, int kind)
{
    const int line = editor.lineFromPosition(editor.selectionStartPosition());
    const int previous = editor.previousMarkedLine(line, kind);
    if (previous >= 0)
        caretToLine(editor, previous);
}

void clearMarks(EditorControl& editor, int kind)
{
    editor.clearMarks(kind);
}

// A click in the mark margin acts on that line's mark: an unfolded block folds, a folded one
// unfolds, a breakpoint stays and other marks are cleared. It returns before lastWalkedLine is
// touched, so the next walk still starts where it would have. Other reports walk the lines up to
// the caret, provided the text changed and the word group is 0.
void updateFoldMarks(EditorControl& editor, const SelectionChange& change, FoldWalkState& walk)
{
    const int line = change.caretLine;
    if (change.markMarginClick) {
        const int present = editor.mark(line);
        if (present == EditorControl::kUnfoldedBlockMark) {
            const int count = int(editor.blockDefinitions().size());
            // Stops at the first definition the line opens, so one click folds one block.
            for (int d = 0; d < count; ++d) {
                if (editor.lineOpensBlock(line, d)) {
                    editor.foldBlock(line, d);
                    break;
                }
            }
        } else if (present == EditorControl::kFoldedBlockMark ||
            present == EditorControl::kFurtherFoldedMark) {
            editor.unfoldBlock(line);
        } else if (present != EditorControl::kBreakpointMark) {
            // A breakpoint is the simulator's to toggle.
            editor.setMark(line, EditorControl::kNoMark);
        }
        return;
    }
    if (change.changed && change.wordGroup == 0) {
        editor.setCommentBlock("/*", "*/");
        // The last walked line may come from a longer document in another
        // window; lines past this document's end hold nothing to walk.
        int n = int(
            std::min<unsigned>(walk.lastWalkedLine, unsigned(std::max(0, editor.lineCount() - 1))));
        const QList<BlockDefinition>& definitions = editor.blockDefinitions();
        // Moves one line at a time towards the caret from either side and ends once the caret's
        // own line has been looked at: from 10 with the caret on 7 it visits 10, 9, 8 and 7. When
        // both are the same, that line is looked at once.
        for (;;) {
            const int present = editor.mark(n);
            const int d = editor.firstBlockOpenedBy(n);
            if (d >= 0) {
                const int flags = definitions[d].flags;
                // With kNoNesting, an opening line inside a block of the same definition does not
                // open another; it keeps the mark and divider it has.
                if (!((flags & BlockDefinition::kNoNesting) && editor.lineInsideBlock(n, d))) {
                    // The mark is taken from what is on screen: a hidden line just below means
                    // that the block is folded.
                    editor.setMark(n,
                        editor.isLineHidden(n + 1) ? EditorControl::kFoldedBlockMark
                                                   : EditorControl::kUnfoldedBlockMark);
                    // Set in both directions, so a divider left from an earlier definition on this
                    // line goes away when the present one has none.
                    editor.setDividerLine(n, (flags & BlockDefinition::kDividerLine) != 0);
                }
            } else if (present == EditorControl::kUnfoldedBlockMark ||
                present == EditorControl::kFoldedBlockMark) {
                // The line no longer opens a block. A folded one is unfolded before its mark goes,
                // or its lines would stay hidden with no mark left to click.
                if (present == EditorControl::kFoldedBlockMark)
                    editor.unfoldBlock(n);
                editor.setMark(n, EditorControl::kNoMark);
                editor.setDividerLine(n, false);
            }
            if (n < line)
                ++n;
            else if (n > line)
                --n;
            else
                break;
        }
    }
    // Also recorded when no walk took place, so the next one starts from the caret line reported
    // last. The lower bound keeps a negative line from turning into a huge unsigned number.
    walk.lastWalkedLine = unsigned(std::max(0, line));
}

std::pair<int, int> linesInView(EditorControl& editor)
{
    const int count = editor.lineCount();
    const int firstShown = int(editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const int shown = int(editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) + 1;
    const int first =
        int(editor.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstShown));
    const int last = std::min(count - 1,
        int(editor.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstShown + shown)));
    return {first, last};
}

// Only adds marks, unlike the walk in updateFoldMarks: a fold mark on a line that has stopped
// opening a block is left for the walk to remove.
void markBlocksInView(EditorControl& editor)
{
    // Looking again at a line already marked changes nothing: a line that
    // opens a block has a fold mark after any walk, and a mark the user or
    // the build set stays (the walk replaces it when it passes, as ever).
    const auto [first, last] = linesInView(editor);
    const QList<BlockDefinition>& definitions = editor.blockDefinitions();
    for (int n = first; n <= last; ++n) {
        if (editor.mark(n) != EditorControl::kNoMark)
            continue;
        const int d = editor.firstBlockOpenedBy(n);
        if (d < 0)
            continue;
        const int flags = definitions[d].flags;
        if ((flags & BlockDefinition::kNoNesting) && editor.lineInsideBlock(n, d))
            continue;
        editor.setMark(n,
            editor.isLineHidden(n + 1) ? EditorControl::kFoldedBlockMark
                                       : EditorControl::kUnfoldedBlockMark);
        editor.setDividerLine(n, (flags & BlockDefinition::kDividerLine) != 0);
    }
}

// Folds one definition after another in list order and scrolls once at the end, since hiding lines
// shifts whatever stands below them.
void foldAllSourceBlocks(EditorControl& editor)
{
    const int count = int(editor.blockDefinitions().size());
    for (int d = 0; d < count; ++d)
        editor.foldAllBlocks(d);
    editor.scrollCaretIntoView();
}

void unfoldAllSourceBlocks(EditorControl& editor)
{
    const int count = int(editor.blockDefinitions().size());
    for (int d = 0; d < count; ++d)
        editor.unfoldAllBlocks(d);
    editor.scrollCaretIntoView();
}
