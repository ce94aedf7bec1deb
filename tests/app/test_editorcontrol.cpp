/*
 * Drives an EditorControl through Qt Test and checks what it holds and shows: raw bytes, marks,
 * highlights, folds, colours, selection reports and the context menu. Tests build an editor of
 * their own, load text with setBytes, act through calls or simulated keys and clicks, then read
 * the state back. Positions are byte offsets and lines count from 0, so the expected numbers can
 * be worked out from the literal texts. Tests that depend on painting, scrolling or mouse
 * positions show the window and wait until it is exposed. The clipboard and the accessibility
 * switch belong to the whole application, so those two outlive a single editor.
 */
#include "testfiles.h"
#include <app/editors/asmlexer.h>
#include <app/editors/editorcontrol.h>
#include <core/shell/commandids.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A procedure holding an if block with an else, and a line after both.
const QByteArray kNestedBlocks = "Main proc\n" // 0
                                 "  lda #1\n" // 1
                                 "  if x\n" // 2
                                 "  nop\n" // 3
                                 "  else\n" // 4
                                 "  nop\n" // 5
                                 "  endif\n" // 6
                                 "  rts\n" // 7
                                 "  endproc\n" // 8
                                 "after"; // 9

// An editor knowing an "if" block (with its "else" lines kept in view), a
// named "proc" block whose end line folds with it, and ";" comments.
void addTestBlocks(EditorControl& editor)
{
    // The comment character is needed for more than colour: lineOpensBlock ignores a keyword that
    // stands behind it.
    editor.addLineCommentCharacter(';');
    // The order of the two calls fixes the definition numbers the tests pass on: 0 is the "if"
    // block, 1 the "proc" block. Swapping them would make foldBlock(2, 0) look for a proc on an
    // "if" line. Both words given here for further lines, "elseif" and "else", stay in view when
    // the block folds.
    editor.addBlockDefinition({"if", "endif", "elseif", "else", 0});
    // The leading "$ " asks for a name before the keyword, so "Main proc" opens a block and a bare
    // "proc" does not. With kEndLineFolds the endproc line is hidden too, whereas the endif of
    // definition 0 stays in view.
    editor.addBlockDefinition({"$ proc", "endproc", {}, {}, BlockDefinition::kEndLineFolds});
}

// Asks about the lines one by one from the top, so the result is in ascending order and can be
// compared with a literal list. Lines hidden by nested folds appear once.
QList<int> hiddenLines(const EditorControl& editor)
{
    QList<int> lines;
    for (int line = 0; line < editor.lineCount(); ++line) {
        if (editor.isLineHidden(line))
            lines.append(line);
    }
    return lines;
}

// Reads the style already stored for one byte and does not start any colouring. Callers must first
// have the text styled, by a repaint or by SCI_COLOURISE. The cast picks the SendScintilla
// overload that takes an unsigned first argument.
long styleAt(EditorControl& editor, int position)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)position);
}

} // namespace

// Qt Test runs the private slots as tests and calls the slot with the same name plus "_data"
// first, to fill the rows. A QFETCH must name a column of exactly the type it was added with, or
// the test aborts.
class EditorControlTest : public QObject {
    Q_OBJECT

private slots:
    void bytesRoundTripUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("every byte value") << everyByteValue();
        // The lambda reverses a copy of its own and is called on the spot, so the row holds the
        // values going up and then down. Control characters thereby meet different neighbours in
        // the two halves.
        QTest::newRow("every byte value twice, reversed second") << everyByteValue() + [] {
            QByteArray b = everyByteValue();
            std::reverse(b.begin(), b.end());
            return b;
        }();
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\r\n\r\n\n\r\re");
        // The length is given because the text holds NUL bytes: without it QByteArray would stop
        // at the first one and the row would be empty. One NUL, four letters and one NUL make 6.
        QTest::newRow("NUL first and last") << QByteArray("\0text\0", 6);
        QTest::newRow("only a CR") << QByteArray("\r");
        QTest::newRow("empty") << QByteArray();
    }
    void bytesRoundTripUnchanged()
    {
        QFETCH(QByteArray, bytes);
        EditorControl editor;
        // Loading does not count as an edit. It leaves the modify flag clear, offers nothing to
        // undo and puts the caret at 0, whatever the bytes are.
        editor.setBytes(bytes);
        QCOMPARE(editor.bytes(), bytes);
        QCOMPARE(editor.textLength(), int(bytes.size()));
        QVERIFY(!editor.modifyFlag());
        QVERIFY(!editor.isUndoAvailable());
        QCOMPARE(editor.caretPosition(), 0);

        // A second copy behind the first shows that appending keeps what is there and takes NULs
        // and odd line ends as they come. For the empty row the result is still empty.
        editor.appendBytes(bytes);
        QCOMPARE(editor.bytes(), bytes + bytes);
    }

    // Program output streaming into a read-only readout: every byte arrives,
    // growing past the room set aside for it, and none of it is an undo step.
    void outputStreamsInWithoutUndo()
    {
        EditorControl editor;
        // Read-only is set before loading, so setBytes and appendOutput both have to get past it.
        editor.addStyleBits(EditorControl::kReadOnly);
        editor.setBytes("typed\n");
        QByteArray expected = "typed\n";
        // The chunks start with their own number, so one that is lost, doubled or out of order
        // breaks the comparison at the end.
        for (int i = 0; i < 300; ++i) {
            const QByteArray chunk = QByteArray::number(i) + ": " + everyByteValue() + "\r\n";
            editor.appendOutput(chunk);
            expected += chunk;
        }
        QCOMPARE(editor.bytes(), expected);
        QVERIFY(!editor.isUndoAvailable());
        // appendOutput leaves the caret where it was, unlike appendBytes, which takes it to the
        // end. Following the output is a separate step, done by showEnd.
        QCOMPARE(editor.caretPosition(), 0);
        editor.showEnd();
        QCOMPARE(editor.caretPosition(), editor.textLength());
    }

    void copyAndPasteKeepTheBytes_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("by command") << false;
        QTest::newRow("by Ctrl+C, Ctrl+V") << true;
    }
    void copyAndPasteKeepTheBytes()
    {
        QFETCH(bool, byKeys);
        // The tail adds CR LF, a lone CR and a lone LF, which a clipboard path that converts line
        // ends would change.
        const QByteArray bytes = everyByteValue() + "a\r\nb\rc\n";
        EditorControl editor;
        editor.setBytes("x\ny\n" + bytes);
        // The four bytes "x\ny\n" come first, so 4 is where the test bytes start, and -1 stands
        // for the end of the text.
        editor.setSelectionRange(4, -1);
        if (byKeys)
            QTest::keySequence(&editor, QKeySequence::Copy);
        else
            editor.copy();
        // Selects just the "x", so the paste has to replace a selection rather than only insert.
        // The line end after it survives, which is why the expected text has "\ny\n" between the
        // two copies.
        editor.setSelectionRange(0, 1);
        if (byKeys)
            QTest::keySequence(&editor, QKeySequence::Paste);
        else
            editor.paste();
        QCOMPARE(editor.bytes(), bytes + "\ny\n" + bytes);
        // A single undo takes out the pasted bytes and also brings back the "x" they replaced, so
        // a paste over a selection is one step.
        editor.undo();
        QCOMPARE(editor.bytes(), "x\ny\n" + bytes);

        // Bytes 0 to 2 are "x" and its line end. The cut puts them on the clipboard in place of
        // the earlier copy, and the paste at the very end brings them back as "x\n".
        editor.setSelectionRange(0, 2);
        if (byKeys)
            QTest::keySequence(&editor, QKeySequence::Cut);
        else
            editor.cut();
        QCOMPARE(editor.bytes(), "y\n" + bytes);
        editor.setSelectionRange(-1, -1);
        editor.paste();
        QCOMPARE(editor.bytes(), "y\n" + bytes + "x\n");
    }

    void pastingTextFromElsewhere()
    {
        // Set as plain text, the way another program would offer it, so the editor has to manage
        // without data of its own on the clipboard.
        QApplication::clipboard()->setText(QStringLiteral("lda #1\r\nsta ,x"));
        EditorControl editor;
        // The text uses LF while the clipboard holds CR LF. The caret is at 0 after loading, so
        // the paste lands before the LF, and its CR LF is kept instead of being adapted to the
        // text.
        editor.setBytes("\n");
        editor.paste();
        QCOMPARE(editor.bytes(), QByteArray("lda #1\r\nsta ,x\n"));
    }

    void lineEndsCountAsTheyStand()
    {
        EditorControl editor;
        editor.setBytes("a\r\nb\nc\rd");
        QCOMPARE(editor.lineCount(), 4);
        const QList<QByteArray> lines{"a", "b", "c", "d"};
        for (int line = 0; line < lines.size(); ++line)
            QCOMPARE(editor.lineBytes(line), lines[line]);
        QCOMPARE(editor.positionFromLine(1), 3);
        QCOMPARE(editor.lineFromPosition(5), 2);
    }

    void typedLineEndFollowsTheText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("LF text") << QByteArray("x\ny") << QByteArray("\n");
        // This text mixes one CR LF with one LF, and Return is expected to give CR LF.
        QTest::newRow("CR LF text") << QByteArray("x\r\ny\nz") << QByteArray("\r\n");
        QTest::newRow("CR text") << QByteArray("x\ry") << QByteArray("\r");
        // With no line end to go by, Return falls back to CR LF.
        QTest::newRow("no line end yet") << QByteArray("xy") << QByteArray("\r\n");
    }
    void typedLineEndFollowsTheText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, typed);
        EditorControl editor;
        editor.setBytes(text);
        // Moves the caret to the end, so the typed line end is simply appended and can be checked
        // as a suffix.
        editor.setSelectionRange(-1, -1);
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(editor.bytes(), text + typed);
    }

    void aLineHoldsOneMark()
    {
        EditorControl editor;
        editor.setBytes("0\n1\n2\n3\n");
        editor.setMark(2, EditorControl::kBookmark);
        QCOMPARE(editor.mark(2), EditorControl::kBookmark);
        // Setting a mark replaces the one on the line, whatever its kind, so there is no need to
        // clear it first.
        editor.setMark(2, EditorControl::kErrorMark);
        QCOMPARE(editor.mark(2), EditorControl::kErrorMark);
        editor.setMark(2, EditorControl::kFoldedBlockMark);
        QCOMPARE(editor.mark(2), EditorControl::kFoldedBlockMark);
        // Searching for the error mark shows that it is really gone from the line and not merely
        // covered by the later one.
        QCOMPARE(editor.nextMarkedLine(0, EditorControl::kErrorMark), -1);
        editor.setMark(2, EditorControl::kNoMark);
        QCOMPARE(editor.mark(2), EditorControl::kNoMark);

        editor.setMark(40, EditorControl::kBookmark);
        QCOMPARE(editor.mark(40), EditorControl::kNoMark);
        QCOMPARE(editor.mark(-1), EditorControl::kNoMark);
    }

    void nextAndPreviousMarkedLine_data()
    {
        QTest::addColumn<int>("from");
        // Kinds are given as bare numbers, while the test sets its marks by constant. Rows with 3
        // must find the kBookmark lines and rows with 7 the kErrorMark line, so the values of
        // those constants are held fixed as well.
        QTest::addColumn<int>("kind");
        // In both result columns -1 means that no such line exists in that direction.
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        // Bookmarks on lines 1 and 6, an error mark on line 4.
        QTest::newRow("bookmark from the top") << 0 << 3 << 1 << -1;
        QTest::newRow("from a marked line: the line itself is skipped") << 1 << 3 << 6 << -1;
        QTest::newRow("between two bookmarks") << 5 << 3 << 6 << 1;
        QTest::newRow("from the last bookmark") << 6 << 3 << -1 << 1;
        QTest::newRow("below every bookmark") << 8 << 3 << -1 << 6;
        QTest::newRow("error marks apart from bookmarks") << 0 << 7 << 4 << -1;
        QTest::newRow("after the error mark") << 5 << 7 << -1 << 4;
        QTest::newRow("a kind nobody set") << 0 << 9 << -1 << -1;
    }
    void nextAndPreviousMarkedLine()
    {
        QFETCH(int, from);
        QFETCH(int, kind);
        QFETCH(int, next);
        QFETCH(int, previous);
        EditorControl editor;
        editor.setBytes("0\n1\n2\n3\n4\n5\n6\n7\n8");
        editor.setMark(1, EditorControl::kBookmark);
        editor.setMark(4, EditorControl::kErrorMark);
        editor.setMark(6, EditorControl::kBookmark);
        QCOMPARE(editor.nextMarkedLine(from, kind), next);
        QCOMPARE(editor.previousMarkedLine(from, kind), previous);
    }

    void clearingMarksRemovesOnlyThatKind()
    {
        EditorControl editor;
        editor.setBytes("0\n1\n2\n3\n");
        editor.setMark(0, EditorControl::kBookmark);
        editor.setMark(1, EditorControl::kErrorMark);
        editor.setMark(2, EditorControl::kBookmark);
        editor.clearMarks(EditorControl::kBookmark);
        QCOMPARE(editor.mark(0), EditorControl::kNoMark);
        QCOMPARE(editor.mark(1), EditorControl::kErrorMark);
        QCOMPARE(editor.mark(2), EditorControl::kNoMark);
    }

    void highlightsAreApartFromMarks()
    {
        EditorControl editor;
        editor.setBytes("0\n1\n2\n3\n");
        editor.setLineHighlight(3, EditorControl::kErrorHighlight);
        editor.setMark(3, EditorControl::kErrorMark);
        QCOMPARE(editor.lineHighlight(3), EditorControl::kErrorHighlight);
        QCOMPARE(editor.mark(3), EditorControl::kErrorMark);
        editor.setMark(3, EditorControl::kNoMark);
        QCOMPARE(editor.lineHighlight(3), EditorControl::kErrorHighlight);
        // A new highlight number replaces the old one, and 0 means none.
        editor.setLineHighlight(3, 2);
        QCOMPARE(editor.lineHighlight(3), 2);
        editor.setLineHighlight(3, 0);
        QCOMPARE(editor.lineHighlight(3), 0);
        QCOMPARE(editor.lineHighlight(1), 0);

        editor.setLineHighlight(0, EditorControl::kErrorHighlight);
        editor.setLineHighlight(2, 1);
        editor.clearLineHighlights();
        QCOMPARE(editor.lineHighlight(0), 0);
        QCOMPARE(editor.lineHighlight(2), 0);
        QCOMPARE(editor.mark(3), EditorControl::kNoMark);
        editor.setMark(1, EditorControl::kErrorMark);
        editor.clearLineHighlights();
        QCOMPARE(editor.mark(1), EditorControl::kErrorMark);
    }

    void marksMoveWithTheirLines()
    {
        EditorControl editor;
        editor.setBytes("a\nb\nc\n");
        editor.setMark(2, EditorControl::kBookmark);
        editor.setLineHighlight(2, EditorControl::kErrorHighlight);
        editor.setDividerLine(2, true);
        editor.setSelectionRange(0, 0);
        editor.replaceSelectionBytes("new\n");
        QCOMPARE(editor.mark(3), EditorControl::kBookmark);
        QCOMPARE(editor.lineHighlight(3), EditorControl::kErrorHighlight);
        QVERIFY(editor.hasDividerLine(3));
        QVERIFY(!editor.hasDividerLine(2));
    }

    void deletedLinesTakeTheirMarks_data()
    {
        // Text "l0\nl1\nl2\nl3\nl4\n": lines 1 and 2 marked, then a stretch deleted.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("errorLines"); // the lines still marked afterwards
        QTest::newRow("both marked lines deleted whole") << 3 << 9 << QList<int>{};
        QTest::newRow("the first marked line deleted whole") << 3 << 6 << QList<int>{1};
        QTest::newRow("a line end joins two lines") << 5 << 6 << QList<int>{1};
        QTest::newRow("part of a line") << 3 << 4 << QList<int>{1, 2};
        QTest::newRow("the line before, whole") << 0 << 3 << QList<int>{0, 1};
    }
    void deletedLinesTakeTheirMarks()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, errorLines);
        EditorControl editor;
        editor.setBytes("l0\nl1\nl2\nl3\nl4\n");
        for (int line : {1, 2}) {
            editor.setMark(line, EditorControl::kErrorMark);
            editor.setLineHighlight(line, EditorControl::kErrorHighlight);
        }
        editor.setSelectionRange(from, to);
        // Replacing the selection with nothing is a deletion, done through the same call as other
        // edits.
        editor.replaceSelectionBytes("");
        QList<int> marked;
        QList<int> highlighted;
        // Marks and highlights are gathered in separate lists but held against the same
        // expectation, since both must follow deletions in the same way.
        for (int line = 0; line < editor.lineCount(); ++line) {
            if (editor.mark(line) == EditorControl::kErrorMark)
                marked << line;
            if (editor.lineHighlight(line) == EditorControl::kErrorHighlight)
                highlighted << line;
        }
        QCOMPARE(marked, errorLines);
        QCOMPARE(highlighted, errorLines);
    }

    void lineOpensBlock_data()
    {
        QTest::addColumn<QByteArray>("line");
        // A start of "$ proc" wants a name first and then the keyword, while a plain start such as
        // "if" must be the first word of the line. Either way the keyword must end there:
        // "procedure" and "ifdef" do not match.
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("opens");
        QTest::newRow("name before the keyword")
            << QByteArray("Main proc") << QByteArray("$ proc") << true;
        QTest::newRow("name with a colon, blanks and tabs")
            << QByteArray("  Main:\t proc ; the main loop") << QByteArray("$ proc") << true;
        QTest::newRow("keyword without a name")
            << QByteArray("\tproc") << QByteArray("$ proc") << false;
        QTest::newRow("name run into the keyword")
            << QByteArray("Mainproc") << QByteArray("$ proc") << false;
        QTest::newRow("longer keyword after the name")
            << QByteArray("Main procedure") << QByteArray("$ proc") << false;
        QTest::newRow("first word, any case")
            << QByteArray("  IF COND") << QByteArray("if") << true;
        QTest::newRow("first word followed by a bracket")
            << QByteArray("if(x)") << QByteArray("if") << true;
        QTest::newRow("longer first word") << QByteArray("ifdef X") << QByteArray("if") << false;
        QTest::newRow("keyword as second word")
            << QByteArray("label if x") << QByteArray("if") << false;
        QTest::newRow("commented out") << QByteArray("; if x") << QByteArray("if") << false;
        // The name is there but the comment starts before the keyword, so only the part of the
        // line in front of ";" may be searched.
        QTest::newRow("comment before the keyword")
            << QByteArray("Main ;proc") << QByteArray("$ proc") << false;
        QTest::newRow("keyword with a sign")
            << QByteArray("#macro name") << QByteArray("#macro") << true;
        QTest::newRow("empty line") << QByteArray("") << QByteArray("if") << false;
    }
    void lineOpensBlock()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, start);
        QFETCH(bool, opens);
        EditorControl editor;
        editor.addLineCommentCharacter(';');
        editor.addBlockDefinition({start, "end", {}, {}, 0});
        editor.setBytes(line + "\nnext");
        QCOMPARE(editor.lineOpensBlock(0, 0), opens);
        // With a single definition the answer is its number, 0, or -1 when the line opens nothing.
        QCOMPARE(editor.firstBlockOpenedBy(0), opens ? 0 : -1);
    }

    void firstBlockFollowsDefinitionOrder()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes("if proc\nproc\nnop");
        QVERIFY(editor.lineOpensBlock(0, 0));
        QVERIFY(editor.lineOpensBlock(0, 1));
        QCOMPARE(editor.firstBlockOpenedBy(0), 0);
        QCOMPARE(editor.firstBlockOpenedBy(1), -1);
        QCOMPARE(editor.firstBlockOpenedBy(2), -1);
    }

    void foldingHidesTheBlockAndKeepsFurtherLinesInView()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes(kNestedBlocks);
        QVERIFY(editor.foldBlock(2, 0));
        QCOMPARE(hiddenLines(editor), (QList<int>{3, 5}));
        QCOMPARE(editor.mark(2), EditorControl::kFoldedBlockMark);

        QVERIFY(editor.foldBlock(0, 1));
        QCOMPARE(hiddenLines(editor), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(editor.mark(0), EditorControl::kFoldedBlockMark);

        editor.unfoldBlock(0);
        QCOMPARE(hiddenLines(editor), (QList<int>{3, 5}));
        QCOMPARE(editor.mark(0), EditorControl::kUnfoldedBlockMark);
        QCOMPARE(editor.mark(2), EditorControl::kFoldedBlockMark);

        editor.unfoldBlock(2);
        QVERIFY(hiddenLines(editor).isEmpty());
        QCOMPARE(editor.mark(2), EditorControl::kUnfoldedBlockMark);
    }

    // A line a search or a mark leads to shows; folds around other lines stay.
    void revealingALineUnfoldsWhatHidesIt_data()
    {
        QTest::addColumn<QList<int>>("folds"); // line, definition, ...
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("in a fold") << QList<int>{2, 0} << 3 << QList<int>{};
        QTest::newRow("after the else of a fold") << QList<int>{2, 0} << 5 << QList<int>{};
        QTest::newRow("in a fold inside a fold") << QList<int>{2, 0, 0, 1} << 5 << QList<int>{};
        QTest::newRow("beside a fold inside a fold: that one stays")
            << QList<int>{2, 0, 0, 1} << 7 << QList<int>{3, 5};
        QTest::newRow("a line in view: nothing unfolds")
            << QList<int>{2, 0, 0, 1} << 9 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    }
    void revealingALineUnfoldsWhatHidesIt()
    {
        QFETCH(QList<int>, folds);
        QFETCH(int, line);
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes(kNestedBlocks);
        // The step of 2 takes one line and definition pair at a time. The folds have to succeed,
        // or the hidden lines compared later would prove nothing.
        for (qsizetype i = 0; i + 1 < folds.size(); i += 2)
            QVERIFY(editor.foldBlock(folds[i], folds[i + 1]));
        editor.revealLine(line);
        QTEST(hiddenLines(editor), "hidden");
        for (int l = 0; l < editor.lineCount(); ++l) {
            // A fold shown is marked unfolded, one still hiding lines folded.
            if (editor.mark(l) == EditorControl::kFoldedBlockMark)
                QVERIFY(editor.isLineHidden(l + 1));
        }
    }

    void foldingFindsTheMatchingEnd_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("folds");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("nested blocks end at the outer end")
            << QByteArray("if a\nif b\nnop\nendif\nnop\nendif\nafter") << 0 << true
            << QList<int>{1, 2, 3, 4};
        QTest::newRow("inner block alone")
            << QByteArray("if a\nif b\nnop\nendif\nnop\nendif") << 1 << true << QList<int>{2};
        QTest::newRow("an else inside a nested block hides")
            << QByteArray("if a\nif b\nelse\nendif\nelse\nendif") << 0 << true
            << QList<int>{1, 2, 3};
        QTest::newRow("no end: nothing folds")
            << QByteArray("if a\nnop\nnop") << 0 << false << QList<int>{};
        // The end line of an if block stays visible and there is nothing between the two lines, so
        // the fold is refused and no mark is set.
        QTest::newRow("end right after: nothing to hide")
            << QByteArray("if a\nendif") << 0 << false << QList<int>{};
        QTest::newRow("end line folds with the proc block")
            << QByteArray("Main proc\nnop\nendproc\nafter") << 0 << true << QList<int>{1, 2};
        QTest::newRow("a line that does not open a block")
            << QByteArray("nop\nendif") << 0 << false << QList<int>{};
    }
    void foldingFindsTheMatchingEnd()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(bool, folds);
        QFETCH(QList<int>, hidden);
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes(text);
        // firstBlockOpenedBy gives -1 for the row whose line opens no block. Raising it to 0
        // passes a definition that exists, so foldBlock itself has to turn the line down.
        const int definition = std::max(0, editor.firstBlockOpenedBy(line));
        QCOMPARE(editor.foldBlock(line, definition), folds);
        QCOMPARE(hiddenLines(editor), hidden);
        QCOMPARE(
            editor.mark(line), folds ? EditorControl::kFoldedBlockMark : EditorControl::kNoMark);
    }

    void foldingTriesDefinitionsWithTheSameStart()
    {
        EditorControl editor;
        // The two definitions share a start and differ in the end: the first wants a name before
        // "endproc", the second does not. The text ends with a bare "endproc", so folding by
        // definition 0 finds no end and has to go on to definition 1.
        editor.addBlockDefinition({"$ proc", "$ endproc", {}, {}, 0});
        editor.addBlockDefinition({"$ proc", "endproc", {}, {}, 0});
        editor.setBytes("Main proc\nnop\nnop\n  endproc\nafter");
        QVERIFY(editor.foldBlock(0, 0));
        QCOMPARE(hiddenLines(editor), (QList<int>{1, 2}));
    }

    void blocksThatDoNotNest()
    {
        EditorControl editor;
        editor.addBlockDefinition({"struct", "ends", {}, {}, BlockDefinition::kNoNesting});
        editor.setBytes("struct\nstruct\nends\nnop\nends\nnop");
        QVERIFY(editor.foldBlock(0, 0));
        QCOMPARE(hiddenLines(editor), (QList<int>{1}));
        QVERIFY(editor.lineInsideBlock(1, 0));
        QVERIFY(!editor.lineInsideBlock(0, 0));
        QVERIFY(!editor.lineInsideBlock(3, 0));
    }

    void blocksThatNestKnowWhatLiesInside()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes("if a\nif b\nendif\nnop\nendif\nnop");
        QVERIFY(editor.lineInsideBlock(1, 0));
        QVERIFY(editor.lineInsideBlock(3, 0));
        QVERIFY(!editor.lineInsideBlock(5, 0));
    }

    void foldAndUnfoldAll()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes("if a\nnop\nendif\nif b\nif c\nnop\nendif\nendif\nnop");
        editor.foldAllBlocks(0);
        QCOMPARE(hiddenLines(editor), (QList<int>{1, 4, 5, 6}));
        QCOMPARE(editor.mark(0), EditorControl::kFoldedBlockMark);
        QCOMPARE(editor.mark(3), EditorControl::kFoldedBlockMark);
        QCOMPARE(editor.mark(4), EditorControl::kFoldedBlockMark);
        editor.unfoldAllBlocks(0);
        QVERIFY(hiddenLines(editor).isEmpty());
        for (int line : {0, 3, 4})
            QCOMPARE(editor.mark(line), EditorControl::kUnfoldedBlockMark);
    }

    void unfoldingAMarkWithoutAFoldShowsTheHiddenRun()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes("if a\nnop\nendif\nnop");
        editor.SendScintilla(QsciScintillaBase::SCI_HIDELINES, 1UL, 1L);
        editor.setMark(0, EditorControl::kFurtherFoldedMark);
        editor.unfoldBlock(0);
        QVERIFY(hiddenLines(editor).isEmpty());
        QCOMPARE(editor.mark(0), EditorControl::kUnfoldedBlockMark);
    }

    void unfoldingShowsWhatWasHiddenAfterTheTextChanged()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes("if a\nnop\nelse\nnop\nendif\nafter");
        QVERIFY(editor.foldBlock(0, 0));
        QCOMPARE(hiddenLines(editor), (QList<int>{1, 3}));
        // An edit reaching past the hidden lines (a Replace All) takes the end away.
        editor.setSelectionRange(editor.positionFromLine(4), editor.positionFromLine(5));
        editor.replaceSelectionBytes("");
        editor.unfoldBlock(0);
        QVERIFY(hiddenLines(editor).isEmpty());
    }

    void unfoldingLeavesTheNextFoldAlone()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes("if a\nnop\nendif\nif b\nnop\nendif\nafter");
        editor.foldAllBlocks(0);
        QCOMPARE(hiddenLines(editor), (QList<int>{1, 4}));
        editor.unfoldBlock(0);
        QCOMPARE(hiddenLines(editor), (QList<int>{4}));
        QCOMPARE(editor.mark(3), EditorControl::kFoldedBlockMark);
    }

    void foldingAllTriesDefinitionsWithTheSameStart()
    {
        EditorControl editor;
        editor.addBlockDefinition({"$ proc", "$ endproc", {}, {}, 0});
        editor.addBlockDefinition({"$ proc", "endproc", {}, {}, 0});
        // Block A ends with a named endproc and fits definition 0, block B ends with a bare one
        // and fits only definition 1. Block C has no end, so it stays open and gets no mark.
        editor.setBytes("A proc\nnop\nA endproc\nB proc\nnop\nendproc\nC proc\nnop");
        editor.foldAllBlocks(0);
        QCOMPARE(hiddenLines(editor), (QList<int>{1, 4}));
        QCOMPARE(editor.mark(6), EditorControl::kNoMark);
    }

    void loadingForgetsMarksHighlightsAndFolds()
    {
        EditorControl editor;
        addTestBlocks(editor);
        editor.setBytes("if a\nnop\nendif\nnop");
        editor.foldBlock(0, 0);
        editor.setMark(3, EditorControl::kBookmark);
        editor.setLineHighlight(3, EditorControl::kErrorHighlight);
        editor.setDividerLine(0, true);
        // Loads exactly the same text again. Marks, highlights, dividers and hidden lines go all
        // the same, so a caller that reloads must put back whatever it wants to keep.
        editor.setBytes("if a\nnop\nendif\nnop");
        QVERIFY(hiddenLines(editor).isEmpty());
        for (int line = 0; line < 4; ++line) {
            QCOMPARE(editor.mark(line), EditorControl::kNoMark);
            QCOMPARE(editor.lineHighlight(line), 0);
            QVERIFY(!editor.hasDividerLine(line));
        }
    }

    void modifyFlag()
    {
        EditorControl editor;
        QSignalSpy spy(&editor, &EditorControl::modifyFlagChanged);
        editor.setBytes("abc");
        QVERIFY(!editor.modifyFlag());
        editor.setSelectionRange(-1, -1);
        QTest::keyClick(&editor, Qt::Key_X);
        QVERIFY(editor.modifyFlag());
        editor.undo();
        QVERIFY(!editor.modifyFlag());

        // Forces the flag on while the text is back at its unmodified state. Redo and undo then
        // pass through that state again, which would normally clear the flag.
        editor.setModifyFlag(true);
        QVERIFY(editor.modifyFlag());
        editor.redo();
        editor.undo();
        QVERIFY(editor.modifyFlag()); // asked for, so it stays until cleared
        editor.setModifyFlag(false);
        QVERIFY(!editor.modifyFlag());
        // The four signals are typing (true), undo (false), setModifyFlag(true) and
        // setModifyFlag(false). Loading sends none, and neither do the redo and undo made while
        // the flag is forced on.
        QCOMPARE(spy.size(), 4);
        QCOMPARE(spy.last().first().toBool(), false);
    }

    void readOnlyKeepsTheUserOutButNotTheProgram()
    {
        EditorControl editor;
        editor.addStyleBits(EditorControl::kReadOnly);
        editor.setBytes("help text");
        QCOMPARE(editor.bytes(), QByteArray("help text"));
        // Keeps "help" selected through the attempts, so typing, Delete, replacing or removing
        // would each show up in the text if it got through.
        editor.setSelectionRange(0, 4);
        QTest::keyClicks(&editor, "typed");
        QTest::keyClick(&editor, Qt::Key_Delete);
        editor.replaceSelectionBytes("x");
        editor.removeSelectedText();
        QCOMPARE(editor.bytes(), QByteArray("help text"));
        QVERIFY(!editor.modifyFlag());
        // Appending is a program write and goes through, and the editor must still be read-only
        // afterwards.
        editor.appendBytes(" more");
        QCOMPARE(editor.bytes(), QByteArray("help text more"));
        QVERIFY(editor.isReadOnly());
    }

    void lineNumberColumn()
    {
        EditorControl editor;
        editor.setLineNumberWidth(44);
        QCOMPARE(editor.shownLineNumberWidth(), 44);
        QFont big = editor.editorFont();
        big.setPointSize(40);
        // A much larger font leaves the shown width at the 44 that was set, as this text has only
        // one short line number to fit.
        editor.setEditorFont(big);
        QCOMPARE(editor.shownLineNumberWidth(), 44);
        // Hiding the numbers brings the shown width to 0 but keeps the width that was set, so the
        // two getters differ from here on.
        editor.addStyleBits(EditorControl::kNoLineNumbers);
        QCOMPARE(editor.shownLineNumberWidth(), 0);
        QCOMPARE(editor.lineNumberWidth(), 44);
    }

    // 44 pixels is the least: a long file's numbers are never cut.
    void lineNumberColumnFitsTheLargestNumber_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("a short file") << 99;
        QTest::newRow("five digits") << 22581;
        QTest::newRow("six digits") << 322581;
    }
    void lineNumberColumnFitsTheLargestNumber()
    {
        QFETCH(int, lines);
        EditorControl editor;
        editor.setLineNumberWidth(44);
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // One line end fewer than the wanted line count, since the text after the last one is a
        // line too: 98 line ends give 99 lines.
        editor.setBytes(QByteArray(lines - 1, '\n'));
        const QByteArray number = QByteArray::number(lines);
        // Measures the highest number in the style line numbers are drawn with, so the test holds
        // for whatever font the machine has.
        const int needed = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
            QsciScintillaBase::STYLE_LINENUMBER, number.constData()));
        QVERIFY2(editor.shownLineNumberWidth() > needed,
            qPrintable(QString("%1 <= %2").arg(editor.shownLineNumberWidth()).arg(needed)));
        QVERIFY(editor.shownLineNumberWidth() >= 44);
        // The column also shrinks back to the set width once a short text replaces the long one.
        editor.setBytes("one line");
        QCOMPARE(editor.shownLineNumberWidth(), 44);
    }

    void lineNumberColumnGrowsWhileTyping()
    {
        EditorControl editor;
        editor.setLineNumberWidth(44);
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setBytes(QByteArray(99998, '\n'));
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(editor.lines(), 100000);
        const int needed = int(editor.SendScintilla(
            QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER, "100000"));
        // Polls while events are handled, as the width may follow only after the key press has
        // returned.
        QTRY_VERIFY(editor.shownLineNumberWidth() > needed);
    }

    // A text large enough that a jump to its end colours only what is shown
    // at once: lines coloured later, as they come into view, look as they
    // would had the whole text been coloured in one run. Lines 0-99 hold an
    // opening delimiter after a comment character (no block); a block runs
    // from line 5000 to line 11500.
    void linesColouredLaterLookTheSame_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("editFirst");
        QTest::addColumn<int>("style");
        QTest::addColumn<QByteArray>("eol");
        // The style expected of "lda" at the start of a line outside the block. Inside the block
        // the same letters must have the BlockComment style.
        const int word = AsmLexer::FirstWordList;
        for (bool edit : {false, true}) {
            const char* tag = edit ? ", after an edit at the top" : "";
            QTest::addRow("delimiter in a comment%s", tag)
                << 50 << edit << word << QByteArray("\r\n");
            QTest::addRow("before the block%s", tag) << 3000 << edit << word << QByteArray("\r\n");
            QTest::addRow("inside the block%s", tag)
                << 6000 << edit << int(AsmLexer::BlockComment) << QByteArray("\r\n");
            QTest::addRow("after the block%s", tag) << 11700 << edit << word << QByteArray("\r\n");
            QTest::addRow("the last line%s", tag) << 11999 << edit << word << QByteArray("\r\n");
        }
        // A comment ends at its line's end whichever that is: the block that
        // opens on the next line is still found.
        for (const char* eol : {"\n", "\r"}) {
            const char* name = eol[0] == '\n' ? "LF" : "CR";
            QTest::addRow("inside the block, %s line ends", name)
                << 6000 << false << int(AsmLexer::BlockComment) << QByteArray(eol);
            QTest::addRow("after the block, %s line ends", name)
                << 11700 << false << word << QByteArray(eol);
        }
    }
    void linesColouredLaterLookTheSame()
    {
        QFETCH(int, line);
        QFETCH(bool, editFirst);
        QFETCH(int, style);
        QFETCH(QByteArray, eol);
        QByteArray text;
        for (int n = 0; n < 12000; ++n) {
            if (n < 100)
                text += "lda ; /* not a block" + eol;
            else if (n == 4999)
                text += "lda ; the block opens on the next line" + eol;
            else if (n == 5000)
                text += "/* a block opens" + eol;
            else if (n == 11500)
                text += "*/ closed ; /* a comment again" + eol;
            else
                text += "lda #$12 and some more text" + eol;
        }
        // Guards the test itself: a shorter text could be coloured in one go, and colouring later
        // would not be tried. With CR LF the text is about 347,000 bytes, most lines being 29
        // bytes long.
        QVERIFY(text.size() > AsmLexer::kEagerStyling + AsmLexer::kTail);
        EditorControl editor;
        editor.addLineCommentCharacter(';');
        // The word is listed in capitals while the text has "lda", so the expected styles also
        // rely on words matching in any case.
        editor.addWordList(Qt::blue, "LDA");
        editor.setCommentBlock("/*", "*/");
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setBytes(text);
        editor.repaint();
        if (editFirst) {
            editor.setSelectionRange(0, 0);
            // The caret ends up behind the inserted "x", so the CR LF inserted next follows it.
            // The first line becomes "x", the old text moves down by one, and the line to look at
            // moves with it. Repainting between the edits has the editor colour after each one.
            editor.replaceSelectionBytes("x");
            editor.repaint();
            editor.replaceSelectionBytes("\r\n");
            editor.repaint();
            ++line;
        }
        // Jumps to the end first and then back to the tested line, so the text in between is
        // skipped and the line is coloured only when it comes into view. repaint draws at once, so
        // the styles can be read straight after it.
        editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor.repaint();
        editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, (unsigned long)line);
        editor.repaint();
        const int start = editor.positionFromLine(line);
        QCOMPARE(styleAt(editor, start), long(style));
        if (line <= 100)
            QCOMPARE(styleAt(editor, start + 4), long(AsmLexer::Comment));
    }

    void noHighlightingDrawsEverythingPlain()
    {
        EditorControl editor;
        editor.addLineCommentCharacter(';');
        editor.addWordList(Qt::blue, "LDA");
        editor.setBytes("lda ; note");
        // No window is shown here and so nothing is painted. This call colours the text from 0 to
        // its end (-1) at once. It is repeated after the style bit is set, so the second pair of
        // checks reads fresh styles.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(styleAt(editor, 0), long(AsmLexer::FirstWordList));
        QCOMPARE(styleAt(editor, 5), long(AsmLexer::Comment));
        editor.addStyleBits(EditorControl::kNoHighlighting);
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(styleAt(editor, 0), long(AsmLexer::Default));
        QCOMPARE(styleAt(editor, 5), long(AsmLexer::Default));
    }

    void selectionRange_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<int>("caret");
        // "hello\nworld" is 11 bytes long, so an end of -1 becomes 11. A start of -1 also means
        // the end of the text, which leaves just a caret there.
        QTest::newRow("all") << 0 << -1 << 0 << 11 << 11;
        QTest::newRow("caret at the end") << -1 << -1 << 11 << 11 << 11;
        QTest::newRow("a range") << 2 << 5 << 2 << 5 << 5;
        // An end beyond the text is cut back to 11 rather than refused.
        QTest::newRow("past the end") << 3 << 99 << 3 << 11 << 11;
    }
    void selectionRange()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(int, caret);
        EditorControl editor;
        editor.setBytes("hello\nworld");
        editor.setSelectionRange(start, end);
        QCOMPARE(editor.selectionStartPosition(), selectionStart);
        QCOMPARE(editor.selectionEndPosition(), selectionEnd);
        QCOMPARE(editor.caretPosition(), caret);
    }

    void findBytes_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // In these rows 4 asks for matching case and 2 for whole words, while 0 sets neither. A
        // start position above the end position searches upwards.
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("found");
        // "Lda lda LDAB lda"
        QTest::newRow("down, any case") << QByteArray("lda") << 0 << -1 << 0 << 0;
        QTest::newRow("down, matching case") << QByteArray("lda") << 0 << -1 << 4 << 4;
        QTest::newRow("down from past the first") << QByteArray("lda") << 1 << -1 << 0 << 4;
        // From 5 the next match is in "LDAB" at 8, which is only part of a word, so the search
        // goes on to 13. The row below drops the flag and stops at 8.
        QTest::newRow("whole word skips LDAB") << QByteArray("lda") << 5 << -1 << 2 << 13;
        QTest::newRow("part of a word") << QByteArray("lda") << 5 << -1 << 0 << 8;
        QTest::newRow("up from the end") << QByteArray("lda") << 16 << 0 << 4 << 13;
        // Going up from 12 it meets "LDAB" at 8 first, passes over it as part of a longer word and
        // stops at 4.
        QTest::newRow("up, whole word, any case") << QByteArray("LDA") << 12 << 0 << 2 << 4;
        QTest::newRow("not there") << QByteArray("sta") << 0 << -1 << 0 << -1;
        QTest::newRow("nothing to find") << QByteArray() << 0 << -1 << 0 << -1;
    }
    void findBytes()
    {
        QFETCH(QByteArray, what);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, flags);
        QFETCH(int, found);
        EditorControl editor;
        editor.setBytes("Lda lda LDAB lda");
        int end = -1;
        QCOMPARE(editor.findBytes(what, from, to, flags, &end), found);
        // The end reported is the position just behind the match, for example 4 + 3 = 7 for "lda"
        // at 4. It is checked only when something was found.
        if (found >= 0)
            QCOMPARE(end, found + int(what.size()));
    }

    void replacingTheSelectionIsOneUndoStep()
    {
        EditorControl editor;
        editor.setBytes("abcdef");
        editor.setSelectionRange(2, 4);
        // Three bytes take the place of the two at 2 to 4, so the caret is expected at 2 + 3 = 5.
        // The length is passed because the first byte is NUL.
        editor.replaceSelectionBytes(QByteArray("\0\r\n", 3));
        QCOMPARE(editor.bytes(), QByteArray("ab\0\r\nef", 7));
        QCOMPARE(editor.caretPosition(), 5);
        editor.undo();
        QCOMPARE(editor.bytes(), QByteArray("abcdef"));
    }

    void appendingPutsTheCaretAtTheEndInView()
    {
        EditorControl editor;
        editor.resize(400, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setBytes("first\r");
        for (int i = 0; i < 200; ++i)
            editor.appendBytes("line\r");
        QCOMPARE(editor.caretPosition(), editor.textLength());
        // "first\r" is 6 bytes and the 200 appended lines are 5 each, 1006 in all, so the CR line
        // ends were stored unchanged.
        QCOMPARE(editor.bytes().size(), qsizetype(6 + 200 * 5));
        const long firstVisible = editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const long onScreen = editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        // Above 0 means that the view has scrolled. The next check then places the caret line
        // above the bottom edge of the window.
        QVERIFY(firstVisible > 0);
        QVERIFY(editor.caretLine() < firstVisible + onScreen);
    }

    void centringTheCaretLine()
    {
        EditorControl editor;
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += "line\n";
        editor.setBytes(text);
        const int position = editor.positionFromLine(150);
        editor.setSelectionRange(position, position);
        editor.centreCaretLine();
        const long onScreen = editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        QVERIFY(onScreen > 2);
        // Half a window of lines goes above the caret line, rounded down: with 15 lines on screen
        // the first visible one is 150 - 7 = 143.
        QCOMPARE(
            editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 150 - onScreen / 2);
    }

    void reportsSayWhetherTheTextChanged()
    {
        EditorControl editor;
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setBytes("one\ntwo\nthree");
        QSignalSpy spy(&editor, &EditorControl::selectionChangeReported);
        // Takes the newest report, since one action may send several. It must not be called while
        // the spy is empty.
        const auto lastReport = [&] { return spy.last().first().value<SelectionChange>(); };

        editor.setSelectionRange(editor.positionFromLine(1), editor.positionFromLine(1) + 2);
        QTRY_VERIFY(!spy.isEmpty());
        QCOMPARE(lastReport().caretLine, 1);
        QCOMPARE(lastReport().selectionStart, 4);
        QCOMPARE(lastReport().selectionEnd, 6);
        QCOMPARE(lastReport().caretLineStart, 4);
        QVERIFY(!lastReport().changed);
        QVERIFY(!lastReport().markMarginClick);

        // Empties the spy so that the wait below is met by a report on the key press and not by an
        // earlier one.
        spy.clear();
        QTest::keyClick(&editor, Qt::Key_X);
        QTRY_VERIFY(!spy.isEmpty());
        QVERIFY(lastReport().changed);
        QCOMPARE(lastReport().wordGroup, 0);

        spy.clear();
        // Moves the caret only. The changed state from the key typed before must not be carried
        // over into this report.
        QTest::keyClick(&editor, Qt::Key_Down);
        QTRY_VERIFY(!spy.isEmpty());
        QVERIFY(!lastReport().changed);
        QCOMPARE(lastReport().caretLine, 2);
    }

    void clicksInTheMarkColumn()
    {
        EditorControl editor;
        editor.setLineNumberWidth(44);
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setBytes("one\ntwo\nthree");
        // Lets reports still pending from loading go out before the spies are attached.
        QCoreApplication::processEvents();
        QSignalSpy reports(&editor, &EditorControl::selectionChangeReported);
        QSignalSpy foldAll(&editor, &EditorControl::foldAllRequested);
        QSignalSpy unfoldAll(&editor, &EditorControl::unfoldAllRequested);
        const int y = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                          long(editor.positionFromLine(2)))) +
            int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 2UL)) / 2;
        // The number column is 44 pixels wide, so 8 pixels further right is in the mark column
        // next to it.
        const QPoint inMarkColumn(44 + 8, y);

        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, inMarkColumn);
        QTRY_VERIFY(!reports.isEmpty());
        // The click may bring ordinary selection reports as well, so the one flagged as a mark
        // column click is searched for instead of taking the first or last.
        const auto click =
            std::find_if(reports.cbegin(), reports.cend(), [](const QList<QVariant>& args) {
                return args.first().value<SelectionChange>().markMarginClick;
            });
        QVERIFY(click != reports.cend());
        QCOMPARE(click->first().value<SelectionChange>().caretLine, 2);

        // With Ctrl the click asks for folding everything, and with Shift added for unfolding
        // everything. The signals are checked straight after the clicks, without waiting, so they
        // must be sent while the click is handled.
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, inMarkColumn);
        QCOMPARE(foldAll.size(), 1);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton,
            Qt::ControlModifier | Qt::ShiftModifier, inMarkColumn);
        QCOMPARE(unfoldAll.size(), 1);
    }

    // Without an assistive tool the editor is described plainly, so caret moves
    // stay cheap in long texts; an assistive tool gets the full text interface.
    void assistiveToolsGetTheFullTextInterface()
    {
        EditorControl editor;
        editor.setBytes("some text");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The plain description is only given while no assistive tool is active, so the rest of
        // the test means nothing if one is already running.
        QVERIFY(!QAccessible::isActive());
        QAccessibleInterface* quiet = QAccessible::queryAccessibleInterface(&editor);
        QVERIFY(quiet);
        QCOMPARE(quiet->role(), QAccessible::EditableText);
        QVERIFY(!quiet->textInterface());

        QAccessible::setActive(true);
        QAccessibleInterface* full = QAccessible::queryAccessibleInterface(&editor);
        // The results are copied into local variables and checked later. A failing QVERIFY leaves
        // the function at once, and the switch would then stay on for the tests that follow.
        const bool hasText = full && full->textInterface();
        const QString text = hasText ? full->textInterface()->text(0, 4) : QString();
        QAccessible::setActive(false);
        QVERIFY(hasText);
        QCOMPARE(text, QString("some"));
    }

    void contextMenuReportsTheChosenCommand()
    {
        EditorControl editor;
        auto* menu = new QMenu(&editor);
        // The command number travels in the action's data, and the editor reports it from there
        // when the entry is chosen.
        menu->addAction("Copy")->setData(int(Cmd::Copy));
        QAction* paste = menu->addAction("Paste");
        paste->setData(int(Cmd::Paste));
        editor.setContextMenu(menu);
        editor.resize(300, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QSignalSpy spy(&editor, &EditorControl::contextMenuCommand);
        // Has to be queued before the menu opens, because sendEvent does not return until a choice
        // is made. The timer fires while the menu is up, selects Paste and confirms it with
        // Return. Without it the test would hang.
        QTimer::singleShot(0, menu, [menu, paste] {
            menu->setActiveAction(paste);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(100, 50), editor.mapToGlobal(QPoint(100, 50)));
        QApplication::sendEvent(editor.viewport(), &event);
        QCOMPARE(spy.size(), 1);
        // Compares with the bare number, so the value of Cmd::Paste is held to 121 along with the
        // signal.
        QCOMPARE(spy.first().first().toInt(), 121);
    }
};

// Creates the QApplication that widgets and the clipboard need and runs the tests. The moc output
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(EditorControlTest)
#include "test_editorcontrol.moc"
