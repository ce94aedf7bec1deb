/*
 * Tests how a source editor is set up and how it behaves afterwards: colouring, indenting, the
 * line number column, block definitions, the context menu, commands on marks, and the walk that
 * puts fold marks on lines opening a block. Most tests build a SourceWindow, then hand
 * updateFoldMarks a SelectionChange directly and compare marks, hidden lines and dividers. The
 * FoldWalkState carries the caret line of the last report, so the order of reports decides which
 * lines the next walk covers. Tests that depend on painting or real keys show the editor and wait
 * on the event loop.
 */
#include "menuentries.h"
#include <app/editors/asmlexer.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/editorfonts.h>
#include <app/editors/sourceeditorsetup.h>
#include <core/settings/settings.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QMenu>
#include <QtTest>

#include <memory>

namespace {

// A source editor over `text`, set up as a new "asm" window sets it up.
struct SourceWindow {
    Settings settings;
    // setUpSourceEditor ties the editor's reports to this state, so it is declared before the
    // editor and outlives it: members are destroyed in reverse order.
    FoldWalkState walk;
    std::unique_ptr<EditorControl> editor = std::make_unique<EditorControl>();

    explicit SourceWindow(const QByteArray& text = QByteArray())
    {
        setUpSourceEditor(*editor, settings, std::nullopt, walk);
        // The text goes in after the setup, so the lexer and the block definitions are in place
        // when it arrives.
        editor->setBytes(text);
    }
    // What the editor reports after typing on `caretLine`.
    void typedOn(int caretLine, bool changed = true, int wordGroup = 0)
    {
        // The report is built by hand and passed straight to the walk, so no event loop is needed.
        // With changed text and word group 0 the walk covers the lines from walk.lastWalkedLine to
        // caretLine, both included, and then stores caretLine: with a fresh state, typedOn(12)
        // covers 0 to 12, and a typedOn(8) after it covers 12 back to 8.
        SelectionChange change;
        change.caretLine = caretLine;
        change.caretLineStart = editor->positionFromLine(caretLine);
        change.changed = changed;
        change.wordGroup = wordGroup;
        updateFoldMarks(*editor, change, walk);
    }
    void clickedMarkColumnOn(int line)
    {
        // A click leaves walk.lastWalkedLine alone, so a typedOn after it still starts from the
        // caret line reported before the click.
        SelectionChange change;
        change.markMarginClick = true;
        change.caretLine = line;
        updateFoldMarks(*editor, change, walk);
    }
    QList<int> marks() const
    {
        // A text that ends in a line break has an empty last line, which gets an entry too:
        // "a\nb\nc\n" gives four.
        QList<int> result;
        for (int line = 0; line < editor->lineCount(); ++line)
            result.append(editor->mark(line));
        return result;
    }
    QList<int> hiddenLines() const
    {
        QList<int> result;
        for (int line = 0; line < editor->lineCount(); ++line) {
            if (editor->isLineHidden(line))
                result.append(line);
        }
        return result;
    }
    // Positions count bytes from the start of the text. With `extra` 0 the selection is empty and
    // the call just places the caret; a larger `extra` may run past the line's end into the next
    // line.
    void selectLine(int line, int extra = 0)
    {
        const int start = editor->positionFromLine(line);
        editor->setSelectionRange(start, start + extra);
    }
    long styleAt(int position)
    {
        // Scintilla styles text lazily, mostly when it paints, and this editor may not have been
        // shown. Colouring from 0 to -1, the end of the text, brings the styles up to date before
        // one is read.
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        return editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)position);
    }
};

const QByteArray kBlocks = "Main proc\n" // 0  opens a proc block: divider
                           "  lda #1\n" // 1
                           "  if x\n" // 2  opens an if block: no divider
                           "  nop\n" // 3
                           "  endif\n" // 4
                           "  rts\n" // 5
                           "  endproc\n" // 6
                           "after\n" // 7
                           "if proc\n" // 8  opens both a proc and an if: the proc comes first
                           "  nop\n" // 9
                           "  endif\n" // 10
                           "  nop\n" // 11
                           "  endproc"; // 12

// Short names let an expected mark list be read as one entry per line of the text. The plain
// numbers beside them are 0 for no mark, 3 for a bookmark and 7 for an error mark.
constexpr int U = EditorControl::kUnfoldedBlockMark;
constexpr int F = EditorControl::kFoldedBlockMark;

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data. QFETCH
// reads the columns by name and type, so both must agree between the two slots.
class SourceEditorTest : public QObject {
    Q_OBJECT

private slots:
    // The number holds blue, green and red from the high byte to the low one, the reverse of
    // QColor's arguments: 0xBBEEEE has blue BB, green EE and red EE. Swapped outer bytes would go
    // unseen with purple or green, where the two are equal, so the other rows matter most.
    void colorRefsConvert_data()
    {
        QTest::addColumn<uint>("colorRef");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("registers: purple") << 0x800080u << QColor(0x80, 0x00, 0x80);
        QTest::newRow("mnemonics: dark blue, not dark red")
            << 0x800000u << QColor(0x00, 0x00, 0x80);
        QTest::newRow("directives: green") << 0x008000u << QColor(0x00, 0x80, 0x00);
        QTest::newRow("source background: pale yellow") << 0xBBEEEEu << QColor(0xEE, 0xEE, 0xBB);
        QTest::newRow("comments") << 0x5B8E8Eu << QColor(0x8E, 0x8E, 0x5B);
        QTest::newRow("numbers") << 0x604000u << QColor(0x00, 0x40, 0x60);
    }
    void colorRefsConvert()
    {
        QFETCH(uint, colorRef);
        QFETCH(QColor, colour);
        QCOMPARE(fromColorRef(colorRef), colour);
        // Going back must give the same number, so a mistake made in just one of the two
        // conversions shows up.
        QCOMPARE(toColorRef(colour), uint32_t(colorRef));
    }

    void wordListsInOrderWithTheirColours()
    {
        SourceWindow window;
        const AsmLexer* lexer = window.editor->asmLexer();
        QCOMPARE(lexer->wordListCount(), 9);
        QCOMPARE(lexer->wordListColour(0), QColor(0x80, 0x00, 0x80));
        // Lists 1 to 7 share one colour but keep their own style numbers, which the highlighting
        // rows tell apart as FirstWordList plus the list's index.
        for (int list = 1; list <= 7; ++list)
            QCOMPARE(lexer->wordListColour(list), QColor(0x00, 0x00, 0x80));
        QCOMPARE(lexer->wordListColour(8), QColor(0x00, 0x80, 0x00));
        QCOMPARE(lexer->wordListWords(0).first(), QByteArray("A"));
        QCOMPARE(lexer->wordListWords(0).last(), QByteArray("Q"));
        QCOMPARE(lexer->wordListWords(1).first(), QByteArray("ABX"));
        QCOMPARE(lexer->wordListWords(7).last(), QByteArray("JSR"));
        QCOMPARE(lexer->wordListWords(8).last(), QByteArray("COND"));
        // A blank lost where a list is broken over two lines would merge two words.
        int words = 0;
        for (int list = 0; list < 9; ++list)
            words += int(lexer->wordListWords(list).size());
        // The first and last words checked above would still match if two words in the middle of a
        // list ran together; the total would then drop to 286.
        QCOMPARE(words, 287);
    }

    void coloursCommentsAndNumbers()
    {
        SourceWindow window;
        const EditorColours colours = window.editor->colours();
        QCOMPARE(colours.background, QColor(0xEE, 0xEE, 0xBB));
        QCOMPARE(colours.comment, QColor(0x8E, 0x8E, 0x5B));
        QCOMPARE(colours.number, QColor(0x00, 0x40, 0x60));
        QCOMPARE(window.editor->asmLexer()->lineCommentCharacters(), QByteArray("*;"));
        // Neither the setup nor loading the text may leave an undo step, or the first Undo in a
        // fresh window would take back something the user did not type.
        QVERIFY(!window.editor->isUndoAvailable());
    }

    void highlighting_data()
    {
        QTest::addColumn<QByteArray>("line");
        // A byte offset into the line. In "  lda #$10 ; note" the mnemonic starts at 2, "#" is at
        // 6, "$" at 7 and the word in the comment at 13.
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("style");
        constexpr int list = AsmLexer::FirstWordList;
        QTest::newRow("mnemonic") << QByteArray("  lda #$10 ; note") << 2 << list + 3;
        QTest::newRow("hex number")
            << QByteArray("  lda #$10 ; note") << 7 << int(AsmLexer::Number);
        QTest::newRow("immediate sign is plain")
            << QByteArray("  lda #$10 ; note") << 6 << int(AsmLexer::Default);
        QTest::newRow("semicolon comment")
            << QByteArray("  lda #$10 ; note") << 13 << int(AsmLexer::Comment);
        QTest::newRow("star comment line") << QByteArray("* banner") << 3 << int(AsmLexer::Comment);
        // What a "*" means depends on what stands before it. Here it is at 17, inside an operand,
        // so the 3 at 18 is still a number; at the start of a line, or behind a finished operand
        // and a blank, it opens a comment.
        QTest::newRow("star multiplies in an operand")
            << QByteArray("ROW EQU SCREEN+15*32 ; row 15") << 18 << int(AsmLexer::Number);
        // The "*" at 9 begins the operand of EQU, so the label at 11 stays plain. After rts, which
        // takes no operand, a "*" in the same place opens a comment.
        QTest::newRow("star is the location counter")
            << QByteArray("BARS EQU *-COLOURS") << 11 << int(AsmLexer::Default);
        QTest::newRow("star after the operand is a comment")
            << QByteArray(" lda #1 * note") << 11 << int(AsmLexer::Comment);
        QTest::newRow("star after an instruction without operand is a comment")
            << QByteArray(" rts *done") << 7 << int(AsmLexer::Comment);
        QTest::newRow("star after a label alone is a comment")
            << QByteArray("LOOP *again") << 6 << int(AsmLexer::Comment);
        QTest::newRow("any case") << QByteArray("  LdA ,x") << 3 << list + 3;
        QTest::newRow("register") << QByteArray("  LdA ,x") << 7 << list + 0;
        QTest::newRow("directive") << QByteArray("N EQU 12") << 3 << list + 8;
        QTest::newRow("decimal number") << QByteArray("N EQU 12") << 7 << int(AsmLexer::Number);
        QTest::newRow("binary number") << QByteArray(" anda #%1011") << 7 << int(AsmLexer::Number);
        QTest::newRow("branch") << QByteArray(" lbsr Print") << 2 << list + 7;
        QTest::newRow("a label is plain")
            << QByteArray(" lbsr Print") << 7 << int(AsmLexer::Default);
        // Offset 5 is the minus sign itself. It belongs to the word, so a lexer that ended words
        // at the last letter would fail here.
        QTest::newRow("mnemonic ending in a sign") << QByteArray(" copy- x,y") << 5 << list + 6;
        QTest::newRow("part of a longer word is plain")
            << QByteArray(" ldaa x") << 2 << int(AsmLexer::Default);
        QTest::newRow("dollar without a digit is not a number")
            << QByteArray(" ldx $G0") << 6 << int(AsmLexer::Default);
        // The bytes E9 and FF are at 1 and 2, and lda starts at 4. Such bytes are negative where
        // char is signed, and the word behind them must still be found.
        QTest::newRow("bytes above 127 stay plain") << QByteArray(" \xE9\xFF lda") << 5 << list + 3;
    }
    void highlighting()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, at);
        QFETCH(int, style);
        SourceWindow window(line);
        QCOMPARE(window.styleAt(at), long(style));
    }

    void commentBlocksOnceTheTextChanged()
    {
        SourceWindow window("/*\n  lda\n*/ lda x\n");
        QCOMPARE(window.styleAt(5), long(AsmLexer::FirstWordList + 3));
        QCOMPARE(window.styleAt(12), long(AsmLexer::Comment)); // "*" starts a comment
        window.typedOn(0);
        QCOMPARE(window.styleAt(0), long(AsmLexer::BlockComment));
        QCOMPARE(window.styleAt(5), long(AsmLexer::BlockComment));
        QCOMPARE(window.styleAt(12), long(AsmLexer::FirstWordList + 3));
    }

    void tabWidthAndAutoIndentFromTheSettings_data()
    {
        QTest::addColumn<uint>("tabWidth");
        QTest::addColumn<bool>("autoIndent");
        QTest::newRow("4, auto indent") << 4u << true;
        QTest::newRow("8, no auto indent") << 8u << false;
        QTest::newRow("3, auto indent") << 3u << true;
    }
    void tabWidthAndAutoIndentFromTheSettings()
    {
        QFETCH(uint, tabWidth);
        QFETCH(bool, autoIndent);
        Settings settings;
        settings.editor_tabwidth = tabWidth;
        settings.editor_auto_indent = autoIndent;
        FoldWalkState walk;
        EditorControl editor;
        // The opposite value goes in first, so the setup has to write the setting in every row; a
        // row equal to the editor's own default would otherwise pass untouched.
        editor.setAutoIndent(!autoIndent);
        setUpSourceEditor(editor, settings, std::nullopt, walk);
        QCOMPARE(editor.tabWidth(), int(tabWidth));
        QCOMPARE(editor.autoIndent(), autoIndent);

        editor.setBytes("\tlda #1");
        // With -1 for both ends the caret goes to the end of the text, so Return opens a line
        // below.
        editor.setSelectionRange(-1, -1);
        // Return inserts CR LF although the text has no line break to take as a pattern. With auto
        // indent the new line repeats the tab of the line above.
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(
            editor.bytes(), autoIndent ? QByteArray("\tlda #1\r\n\t") : QByteArray("\tlda #1\r\n"));
    }

    // A source as opened shows its fold marks without an edit, down to
    // the lines that come into view later.
    void aLoadedSourceShowsItsFoldMarks()
    {
        QByteArray text = "start\tproc\r\n\tnop\r\n\tendproc\r\n";
        for (int i = 0; i < 300; ++i)
            text += "\tnop\r\n";
        text += "\tif x\r\n\tnop\r\n\tendif\r\n";
        SourceWindow window;
        window.editor->resize(500, 300);
        window.editor->show();
        window.editor->setBytes(text);
        QVERIFY(QTest::qWaitForWindowExposed(window.editor.get()));
        // The marks come while the event loop runs, so the test polls for them instead of checking
        // at once.
        QTRY_COMPARE(window.editor->mark(0), int(EditorControl::kUnfoldedBlockMark));
        QCOMPARE(window.editor->mark(1), int(EditorControl::kNoMark));
        window.editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTRY_COMPARE(window.editor->mark(303), int(EditorControl::kUnfoldedBlockMark));
        QCOMPARE(window.editor->mark(305), int(EditorControl::kNoMark));
        // A bookmark already there stays.
        window.editor->setBytes(text);
        // Set before the event loop runs again, so the bookmark is there when the loaded lines get
        // their marks. That pass spares it, unlike the walk after an edit, which replaces
        // bookmarks on block lines.
        window.editor->setMark(0, EditorControl::kBookmark);
        // There is no change to poll for, so a fixed wait gives the marking time to run.
        QTest::qWait(50);
        QCOMPARE(window.editor->mark(0), int(EditorControl::kBookmark));
    }

    void lineNumberColumnAtAnyFontSize_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::newRow("6 px") << 6;
        QTest::newRow("13 px") << 13;
        QTest::newRow("40 px") << 40;
        QTest::newRow("72 px") << 72;
    }
    void lineNumberColumnAtAnyFontSize()
    {
        QFETCH(int, pixels);
        Settings settings;
        FoldWalkState walk;
        EditorControl editor;
        LogFont description = defaultLogFont(10, 96);
        // A negative LOGFONT height asks for a character height in pixels; a positive one would be
        // taken as the height of the whole cell.
        description.height = -pixels;
        setUpSourceEditor(editor, settings, fontFromLogFont(description), walk);
        // 44 pixels at least; wider only where a font's digit would not fit.
        const auto check = [&editor] {
            const int digit = int(editor.SendScintilla(
                QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER, "9"));
            // Digits under 30 pixels wide must leave the column at exactly 44. For wider ones the
            // test asks just that the column is wider than one digit.
            if (digit < 30)
                QCOMPARE(editor.shownLineNumberWidth(), 44);
            else
                QVERIFY(editor.shownLineNumberWidth() > digit);
        };
        check();
        FontSet fonts;
        // The second check goes through updateEditorWindow, which changes the font of an editor
        // already set up. The size doubles, so the 72 row ends at 144 pixels.
        description.height = -(pixels * 2);
        fonts.code = fontFromLogFont(description);
        updateEditorWindow(editor, EditorKind::Source, fonts, settings);
        check();
    }

    void twelveBlockDefinitionsInOrder()
    {
        SourceWindow window;
        const QList<BlockDefinition>& blocks = window.editor->blockDefinitions();
        QCOMPARE(blocks.size(), 12);
        QList<QByteArray> starts;
        for (const BlockDefinition& block : blocks)
            starts.append(block.start);
        // The order is part of the behaviour, since a line goes to the first definition that
        // matches: "if proc" is taken as a proc because "$ proc" stands before "if". The two "$
        // proc" entries differ in their end, "$ endproc" and "endproc".
        QCOMPARE(starts,
            (QList<QByteArray>{"$ proc", "$ proc", "if", "while", "struct", "#macro", "$ begin",
                "storage", "static", "const", "readonly", "var"}));
        QCOMPARE(blocks[0], (BlockDefinition{"$ proc", "$ endproc", {}, {}, 6}));
        QCOMPARE(blocks[1].end, QByteArray("endproc"));
        QCOMPARE(blocks[2], (BlockDefinition{"if", "endif", "elseif", "else", 0}));
        QCOMPARE(blocks[5], (BlockDefinition{"#macro", "#endmacro", {}, {}, 14}));
        QCOMPARE(blocks[6].end, QByteArray("endproc"));
        QCOMPARE(blocks[11], (BlockDefinition{"var", "endvar", {}, {}, 6}));
    }

    void contextMenuInOrder()
    {
        // The caller owns the menu it gets back, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(makeSourceContextMenu());
        const MenuEntries expected{
            {Cmd::NextErrorLine, "Next Error"},
            {Cmd::PreviousError, "Previous Error"},
            {0, ""},
            {Cmd::Find, "Find"},
            {Cmd::FindAndReplace, "Find and Replace"},
            {0, ""},
            {Cmd::Cut, "Cut"},
            {Cmd::Copy, "Copy"},
            {Cmd::Paste, "Paste"},
            {Cmd::Delete, "Delete"},
            {0, ""},
            {Cmd::SelectAll, "Select All"},
            {0, ""},
            {Cmd::Undo, "Undo"},
            {Cmd::Redo, "Redo"},
            {0, ""},
            {Cmd::ToggleBookmark, "Toggle Bookmark"},
            {Cmd::NextBookmark, "Next Bookmark"},
            {Cmd::PreviousBookmark, "Previous Bookmark"},
            {Cmd::ClearBookmarks, "Clear Bookmarks"},
            {0, ""},
            {Cmd::CodeEditorFont, "Change Font"},
        };
        QCOMPARE(menuEntries(*menu), expected);
        // The same list is checked on the menu that the setup installs in an editor, so the two
        // cannot drift apart.
        SourceWindow window;
        QVERIFY(window.editor->contextMenu());
        QCOMPARE(menuEntries(*window.editor->contextMenu()), expected);
    }

    void toggleMark_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("no mark gets a bookmark") << 0 << 3;
        QTest::newRow("a bookmark goes") << 3 << 0;
        QTest::newRow("an error mark changes nothing") << 7 << 7;
        QTest::newRow("a fold mark changes nothing") << 1 << 1;
    }
    // This slot has the same name as the function it tests. Inside the class the plain name would
    // find the slot, so the call below needs its leading "::".
    void toggleMark()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        SourceWindow window("a\nb\nc\nd");
        window.editor->setMark(2, before);
        // The caret line is the line of the selection start.
        window.editor->setSelectionRange(
            window.editor->positionFromLine(2) + 1, window.editor->positionFromLine(3));
        ::toggleMark(*window.editor, EditorControl::kBookmark);
        QCOMPARE(window.editor->mark(2), after);
        QCOMPARE(window.editor->mark(3), 0);
    }

    void stepToMarkedLines_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("fromLine");
        QTest::addColumn<int>("toLine"); // -1: caret and selection stay
        // Bookmarks on lines 1 and 5, error marks on lines 3 and 6.
        QTest::newRow("next bookmark") << int(Cmd::NextBookmark) << 2 << 5;
        QTest::newRow("next bookmark, none below") << int(Cmd::NextBookmark) << 5 << -1;
        QTest::newRow("previous bookmark") << int(Cmd::PreviousBookmark) << 4 << 1;
        QTest::newRow("previous bookmark, none above") << int(Cmd::PreviousBookmark) << 1 << -1;
        QTest::newRow("next error") << int(Cmd::NextErrorLine) << 0 << 3;
        QTest::newRow("next error, none below") << int(Cmd::NextErrorLine) << 6 << -1;
        QTest::newRow("previous error") << int(Cmd::PreviousError) << 6 << 3;
        QTest::newRow("previous error, none above") << int(Cmd::PreviousError) << 2 << -1;
    }
    void stepToMarkedLines()
    {
        QFETCH(int, command);
        QFETCH(int, fromLine);
        QFETCH(int, toLine);
        SourceWindow window("l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\n");
        window.editor->setMark(1, EditorControl::kBookmark);
        window.editor->setMark(5, EditorControl::kBookmark);
        window.editor->setMark(3, EditorControl::kErrorMark);
        window.editor->setMark(6, EditorControl::kErrorMark);
        window.selectLine(fromLine, 4);
        const int start = window.editor->selectionStartPosition();
        const int end = window.editor->selectionEndPosition();
        // The result says that the command is one this function serves, not that a line was found:
        // it is true for the -1 rows as well.
        QVERIFY(performSourceCommand(*window.editor, command));
        if (toLine < 0) {
            QCOMPARE(window.editor->selectionStartPosition(), start);
            QCOMPARE(window.editor->selectionEndPosition(), end);
        } else {
            QCOMPARE(
                window.editor->selectionStartPosition(), window.editor->positionFromLine(toLine));
            QCOMPARE(
                window.editor->selectionEndPosition(), window.editor->positionFromLine(toLine));
        }
    }

    // The caret must not land on a line the user cannot see.
    void aMarkInAFoldedBlockIsShown()
    {
        SourceWindow window("START proc\n  nop\n  lda #1\n  endproc\nafter\n");
        window.editor->setMark(2, EditorControl::kErrorMark);
        QVERIFY(window.editor->foldBlock(0, window.editor->firstBlockOpenedBy(0)));
        QCOMPARE(window.hiddenLines(), (QList<int>{1, 2, 3}));
        window.selectLine(0);
        QVERIFY(performSourceCommand(*window.editor, Cmd::NextErrorLine));
        QCOMPARE(window.editor->caretLine(), 2);
        QVERIFY(window.hiddenLines().isEmpty());
        QCOMPARE(window.editor->mark(0), U);
    }

    void bookmarkCommands()
    {
        SourceWindow window("a\nb\nc\n");
        window.editor->setMark(0, EditorControl::kErrorMark);
        window.selectLine(1);
        QVERIFY(performSourceCommand(*window.editor, Cmd::ToggleBookmark));
        window.selectLine(2);
        QVERIFY(performSourceCommand(*window.editor, Cmd::ToggleBookmark));
        QCOMPARE(window.marks(), (QList<int>{7, 3, 3, 0}));
        QVERIFY(performSourceCommand(*window.editor, Cmd::ClearBookmarks));
        QCOMPARE(window.marks(), (QList<int>{7, 0, 0, 0}));
    }

    void editingCommands()
    {
        SourceWindow window("abc def");
        QVERIFY(performSourceCommand(*window.editor, Cmd::SelectAll));
        QCOMPARE(window.editor->selectionEndPosition(), 7);
        // Offsets 3 to 7 hold " def" with its blank, so "abc" remains. Undo and Redo must then
        // treat this deletion as one step.
        window.editor->setSelectionRange(3, 7);
        QVERIFY(performSourceCommand(*window.editor, Cmd::Delete));
        QCOMPARE(window.editor->bytes(), QByteArray("abc"));
        QVERIFY(performSourceCommand(*window.editor, Cmd::Undo));
        QCOMPARE(window.editor->bytes(), QByteArray("abc def"));
        QVERIFY(performSourceCommand(*window.editor, Cmd::Redo));
        QCOMPARE(window.editor->bytes(), QByteArray("abc"));
        // For these ids the function returns false, so its caller can tell that the command is
        // still to be dealt with; 999 is in the list as a number it does not serve.
        for (int windowsOwn :
            {int(Cmd::Find), int(Cmd::FindAndReplace), int(Cmd::CodeEditorFont), 999})
            QVERIFY(!performSourceCommand(*window.editor, windowsOwn));
    }

    // --- the fold-mark walk ---

    void walkMarksTheLinesThatOpenBlocks_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("marks");
        QTest::newRow("down the whole text")
            << 0 << 12 << QList<int>{U, 0, U, 0, 0, 0, 0, 0, U, 0, 0, 0, 0};
        // Walking up must give the same marks as walking down, because the result depends on the
        // range of lines and not on the direction.
        QTest::newRow("up the whole text")
            << 12 << 0 << QList<int>{U, 0, U, 0, 0, 0, 0, 0, U, 0, 0, 0, 0};
        QTest::newRow("only the lines between, both ends included")
            << 2 << 7 << QList<int>{0, 0, U, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("a single line")
            << 8 << 8 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, U, 0, 0, 0, 0};
        QTest::newRow("from past the end of a shorter text")
            << 5000 << 7 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, U, 0, 0, 0, 0};
    }
    void walkMarksTheLinesThatOpenBlocks()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, marks);
        SourceWindow window(kBlocks);
        window.walk.lastWalkedLine = unsigned(from);
        window.typedOn(to);
        QCOMPARE(window.marks(), marks);
        QCOMPARE(window.walk.lastWalkedLine, unsigned(to));
    }

    void walkSetsDividerLinesOfTheFirstMatchingDefinition()
    {
        SourceWindow window(kBlocks);
        window.typedOn(12);
        QVERIFY(window.editor->hasDividerLine(0)); // proc
        QVERIFY(!window.editor->hasDividerLine(2)); // if
        QVERIFY(window.editor->hasDividerLine(8)); // "if proc" is a proc first
        QVERIFY(!window.editor->hasDividerLine(1));
    }

    void aLineThatEndsOneBlockAndOpensAnother()
    {
        SourceWindow window("if x\n  nop\nendif proc\n  nop\n  endproc\n");
        window.typedOn(4);
        QCOMPARE(window.editor->mark(2), U);
        QVERIFY(window.editor->hasDividerLine(2));
        window.clickedMarkColumnOn(0);
        QCOMPARE(window.hiddenLines(), (QList<int>{1}));
    }

    void noWalk_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("wordGroup");
        QTest::newRow("the text did not change") << false << 0;
        QTest::newRow("another word group") << true << 1;
    }
    void noWalk()
    {
        QFETCH(bool, changed);
        QFETCH(int, wordGroup);
        SourceWindow window(kBlocks);
        window.typedOn(12, changed, wordGroup);
        QCOMPARE(window.marks(), QList<int>(13, 0));
        QCOMPARE(window.walk.lastWalkedLine, 12u);
        // The next walk starts where the caret was, not at the top.
        window.typedOn(8);
        QCOMPARE(window.editor->mark(0), 0);
        QCOMPARE(window.editor->mark(8), U);
    }

    void clickInTheMarkColumn_data()
    {
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("markAfter");
        QTest::addColumn<QList<int>>("hiddenAfter");
        QTest::newRow("unfolded mark folds") << int(U) << int(F) << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("bookmark goes") << 3 << 0 << QList<int>{};
        QTest::newRow("error mark goes") << 7 << 0 << QList<int>{};
        QTest::newRow("no mark stays none") << 0 << 0 << QList<int>{};
        QTest::newRow("another kind goes") << 5 << 0 << QList<int>{};
    }
    void clickInTheMarkColumn()
    {
        QFETCH(int, mark);
        QFETCH(int, markAfter);
        QFETCH(QList<int>, hiddenAfter);
        SourceWindow window(kBlocks);
        window.walk.lastWalkedLine = 9;
        window.editor->setMark(0, mark);
        window.clickedMarkColumnOn(0);
        QCOMPARE(window.editor->mark(0), markAfter);
        QCOMPARE(window.hiddenLines(), hiddenAfter);
        QCOMPARE(window.walk.lastWalkedLine, 9u);
    }

    void clickOnAFoldedMarkUnfolds_data()
    {
        QTest::addColumn<int>("mark");
        QTest::newRow("folded mark") << int(F);
        QTest::newRow("further folded mark") << int(EditorControl::kFurtherFoldedMark);
    }
    void clickOnAFoldedMarkUnfolds()
    {
        QFETCH(int, mark);
        SourceWindow window(kBlocks);
        window.typedOn(12);
        window.clickedMarkColumnOn(8);
        QCOMPARE(window.hiddenLines(), (QList<int>{9, 10, 11, 12}));
        // The block is folded already and just its mark is exchanged, so both kinds of folded mark
        // must lead to the same unfolding and end as the plain unfolded mark.
        window.editor->setMark(8, mark);
        window.clickedMarkColumnOn(8);
        QVERIFY(window.hiddenLines().isEmpty());
        QCOMPARE(window.editor->mark(8), U);
    }

    void typingAwayTheOpeningOfAFoldedBlockUnfoldsIt()
    {
        SourceWindow window(kBlocks);
        window.typedOn(12);
        window.clickedMarkColumnOn(2);
        QCOMPARE(window.hiddenLines(), (QList<int>{3}));
        // The 6 bytes are "  if x" without the line break, so the replacement changes the line but
        // not the numbers of the lines below.
        window.selectLine(2, 6);
        window.editor->replaceSelectionBytes("  nop");
        // The earlier walk left 12 here. Set to 2, it keeps the next walk to the edited line, as
        // if the caret had been there before typing.
        window.walk.lastWalkedLine = 2;
        window.typedOn(2);
        QVERIFY(window.hiddenLines().isEmpty());
        QCOMPARE(window.editor->mark(2), 0);
        QVERIFY(!window.editor->hasDividerLine(2));
    }

    void typingAwayTheOpeningOfAProcRemovesItsDivider()
    {
        SourceWindow window(kBlocks);
        window.typedOn(12);
        window.selectLine(0, 9);
        window.editor->replaceSelectionBytes("Main nop");
        window.walk.lastWalkedLine = 0;
        window.typedOn(0);
        QCOMPARE(window.editor->mark(0), 0);
        QVERIFY(!window.editor->hasDividerLine(0));
    }

    void walkReplacesBookmarksAndErrorMarksOnBlockLines()
    {
        SourceWindow window(kBlocks);
        window.editor->setMark(0, EditorControl::kBookmark);
        window.editor->setMark(2, EditorControl::kErrorMark);
        window.editor->setMark(1, EditorControl::kBookmark);
        window.editor->setMark(7, EditorControl::kErrorMark);
        window.typedOn(12);
        QCOMPARE(window.marks(), (QList<int>{U, 3, U, 0, 0, 0, 0, 7, U, 0, 0, 0, 0}));
    }

    void walkGivesTheFoldedMarkWhenTheNextLineIsHidden()
    {
        SourceWindow window(kBlocks);
        window.typedOn(12);
        window.clickedMarkColumnOn(0);
        window.editor->setMark(0, EditorControl::kBookmark);
        window.walk.lastWalkedLine = 0;
        window.typedOn(0);
        QCOMPARE(window.editor->mark(0), F);
    }

    void blocksThatDoNotNestAreLeftAloneInsideTheirBlock()
    {
        Settings settings;
        FoldWalkState walk;
        EditorControl editor;
        // This editor skips the usual setup and gets its definition by hand, so the test can
        // choose one whose blocks do not nest.
        editor.addBlockDefinition({"struct", "ends", {}, {}, BlockDefinition::kNoNesting});
        editor.setBytes("struct\nstruct\nends\n");
        editor.setMark(1, EditorControl::kBookmark);
        SelectionChange change;
        change.changed = true;
        change.caretLine = 3;
        updateFoldMarks(editor, change, walk);
        QCOMPARE(editor.mark(0), U);
        QCOMPARE(editor.mark(1), EditorControl::kBookmark);
    }

    void foldAllAndUnfoldAll()
    {
        SourceWindow window(kBlocks);
        foldAllSourceBlocks(*window.editor);
        QCOMPARE(window.hiddenLines(), (QList<int>{1, 2, 3, 4, 5, 6, 9, 10, 11, 12}));
        QCOMPARE(window.editor->mark(0), F);
        QCOMPARE(window.editor->mark(2), F);
        QCOMPARE(window.editor->mark(8), F);
        unfoldAllSourceBlocks(*window.editor);
        QVERIFY(window.hiddenLines().isEmpty());
        QCOMPARE(window.editor->mark(2), U);
    }

    void foldAllRequestOfTheEditorIsServed()
    {
        SourceWindow window(kBlocks);
        // The test sends the editor's signals itself. The check right after them holds because
        // setUpSourceEditor has connected them and they are served before emit returns.
        emit window.editor->foldAllRequested();
        QVERIFY(!window.hiddenLines().isEmpty());
        emit window.editor->unfoldAllRequested();
        QVERIFY(window.hiddenLines().isEmpty());
    }

    // The whole road: keys typed into a shown editor, its report, the walk.
    void typingInTheWindowKeepsTheFoldMarks()
    {
        SourceWindow window(kBlocks);
        window.editor->resize(500, 400);
        window.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.editor.get()));
        // As loaded, the lines in view show their marks already.
        QTRY_COMPARE(window.editor->mark(2), U);
        QCOMPARE(window.editor->mark(0), U);
        window.selectLine(2);
        QTRY_COMPARE(window.walk.lastWalkedLine, 2u);
        // A word typed before "if": the line opens nothing any more.
        QTest::keyClicks(window.editor.get(), "x ");
        QTRY_COMPARE(window.editor->mark(2), 0);
        QCOMPARE(window.editor->mark(0), U);
    }

    void oneWalkStateForEveryWindow()
    {
        Settings settings;
        FoldWalkState walk;
        EditorControl first;
        EditorControl second;
        setUpSourceEditor(first, settings, std::nullopt, walk);
        setUpSourceEditor(second, settings, std::nullopt, walk);
        first.setBytes(kBlocks);
        second.setBytes(kBlocks);
        SelectionChange change;
        change.caretLine = 9;
        emit first.selectionChangeReported(change);
        QCOMPARE(walk.lastWalkedLine, 9u);
        change.changed = true;
        change.caretLine = 7;
        emit second.selectionChangeReported(change);
        QCOMPARE(second.mark(8), U);
        QCOMPARE(second.mark(2), 0);
        QCOMPARE(first.mark(8), 0);
    }
};

// The macro supplies main with a QApplication, which widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(SourceEditorTest)
#include "test_sourceeditor.moc"
