/*
 * Checks the hex editor widget from outside, through its public calls and through simulated keys
 * and mouse events: loading, typing, deleting, selecting, clipboard, search, undo, command
 * dispatch and appearance. Qt Test runs the private slots in turn, and a slot with a partner
 * ending in _data runs once for each row that partner adds. Every run builds its own editor, so no
 * document, caret or undo history carries over. The clipboard is the one thing the runs share, so
 * a check that pastes has to fill it first.
 */
#include "menuentries.h"
#include "testfiles.h"
#include <app/editors/hexeditor.h>
#include <app/editors/hexwindowsetup.h>
#include <core/shell/commandids.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Offers the bytes in the editor's own format alone, with no text beside them, so a paste
// afterwards has to take this format. The clipboard takes ownership of the QMimeData, which is why
// nothing deletes it here.
void putBytesOnClipboard(const QByteArray& bytes)
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(HexEditor::kBytesMimeType), bytes);
    QApplication::clipboard()->setMimeData(mime);
}

// QMimeData::data() gives an empty array for a format that is absent, so an empty result does not
// tell missing bytes from zero bytes.
QByteArray clipboardBytes()
{
    return QApplication::clipboard()->mimeData()->data(
        QString::fromLatin1(HexEditor::kBytesMimeType));
}

// An editor laid out the way a hex window shows it.
struct ShownEditor {
    HexEditor editor;
    // No window is opened: key and mouse events are delivered straight to the widget. The explicit
    // size matters because byteRect() supplies mouse positions, and mouseSelection() has to reach
    // byte 40 inside the viewport.
    ShownEditor()
    {
        const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        setUpHexEditor(editor, font);
        editor.resize(800, 240);
    }
};

} // namespace

// Makes Pane known to the meta-type system for the pane columns of typing_data() and
// pasteText_data(). The macro has to stand outside any namespace and ahead of those uses.
Q_DECLARE_METATYPE(HexEditor::Pane)

class HexEditorTest : public QObject {
    Q_OBJECT

private slots:
    // The pairing goes by name: X_data() fills the table for X(). Renaming one without the other
    // leaves the test without its rows, and its QFETCH calls then fail.
    void roundTrip_data();
    void roundTrip();
    void untouchedNewDocumentGivesZeroBytes();
    void typing_data();
    void typing();
    void deleting_data();
    void deleting();
    void modificationSignalFollowsUndo();
    void keyboardSelectionCutAndPaste();
    void copyPasteKeepsEveryByteValue();
    void pasteText_data();
    void pasteText();
    void mouseSelection();
    void findSelectReplace();
    void groupedReplacementsUndoAsOne();
    void commands_data();
    void commands();
    void undoRedoCommands();
    void contextMenuOrder();
    void windowSetUp();
    void addressFontMovesTheByteColumns();
};

void HexEditorTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("all 256 byte values") << everyByteValue();
    QTest::newRow("zero bytes") << QByteArray();
}

void HexEditorTest::roundTrip()
{
    QFETCH(QByteArray, bytes);
    ShownEditor shown;
    HexEditor& editor = shown.editor;
    // Gives the second setBytes() something to reset: 14 old bytes and a caret at 5, which would
    // lie outside the document in the zero byte row. Loading has to bring the caret back to 0 and
    // leave neither a selection nor an undo step.
    editor.setBytes("something else");
    editor.setCursorPosition(5);
    editor.setBytes(bytes);
    QCOMPARE(editor.bytes(), bytes);
    QVERIFY(!editor.isModified());
    QVERIFY(!editor.canUndo());
    QCOMPARE(editor.cursorPosition(), 0);
    QVERIFY(!editor.hasSelection());
    QVERIFY(!editor.grab().isNull()); // paints whatever the bytes are
}

// Runs navigation, deletion and cut on a document without a single byte, where each has nothing to
// act on. The result must still be zero bytes and unmodified, with no placeholder byte left by the
// caret.
void HexEditorTest::untouchedNewDocumentGivesZeroBytes()
{
    ShownEditor shown;
    HexEditor& editor = shown.editor;
    // Looking around is not an edit.
    QTest::keyClick(&editor, Qt::Key_Right);
    QTest::keyClick(&editor, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QTest::keyClick(&editor, Qt::Key_Insert);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
    editor.cut();
    editor.deleteSelection();
    QCOMPARE(editor.bytes(), QByteArray());
    QVERIFY(!editor.isModified());
}

void HexEditorTest::typing_data()
{
    QTest::addColumn<QByteArray>("start");
    // Rows must stream 0LL and not 0 into this column: Qt Test checks the streamed type against
    // the column type, and qint64 is long long.
    QTest::addColumn<qint64>("cursor");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<HexEditor::Pane>("pane");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("cursorAfter");
    const auto hex = HexEditor::Pane::Hex;
    const auto chars = HexEditor::Pane::Characters;
    QTest::newRow("two digits type over a byte")
        << QByteArray::fromHex("0000") << 0LL << true << hex << "4f" << QByteArray::fromHex("4F00")
        << 1LL;
    // A digit replaces one nibble at once: AB becomes 1B, with the low nibble B kept. The caret
    // stays on byte 0 because that byte still waits for its second digit.
    QTest::newRow("one digit changes the high nibble only")
        << QByteArray::fromHex("ABCD") << 0LL << true << hex << "1" << QByteArray::fromHex("1BCD")
        << 0LL;
    QTest::newRow("a run over several bytes") << QByteArray::fromHex("000000") << 0LL << true << hex
                                              << "C0DE" << QByteArray::fromHex("C0DE00") << 2LL;
    // The caret may stand at 1 in a one-byte document, just behind the last byte. Digits typed
    // there add a byte even in overwrite mode.
    QTest::newRow("typing over the end appends") << QByteArray::fromHex("00") << 1LL << true << hex
                                                 << "12" << QByteArray::fromHex("0012") << 2LL;
    // The first digit already creates the byte, with 0 as its low nibble, so 7 gives 70. The caret
    // remains at 0 for the second digit.
    QTest::newRow("into an empty document")
        << QByteArray() << 0LL << true << hex << "7" << QByteArray::fromHex("70") << 0LL;
    // Two digits make one new byte, not two: the second fills the low nibble of the byte the first
    // inserted, and BB moves up by one.
    QTest::newRow("insert mode inserts") << QByteArray::fromHex("AABB") << 1LL << false << hex
                                         << "12" << QByteArray::fromHex("AA12BB") << 2LL;
    QTest::newRow("keys that are not hex digits do nothing")
        << QByteArray::fromHex("00") << 0LL << true << hex << "gz-" << QByteArray::fromHex("00")
        << 0LL;
    // The length 3 is spelled out because a QByteArray built from a plain literal would stop at
    // the zero byte.
    QTest::newRow("character pane types whole bytes")
        << QByteArray::fromHex("000000") << 0LL << true << chars << "Hi" << QByteArray("Hi\0", 3)
        << 2LL;
    QTest::newRow("character pane in insert mode")
        << QByteArray("ac") << 1LL << false << chars << "b" << QByteArray("abc") << 2LL;
}

void HexEditorTest::typing()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, cursor);
    QFETCH(bool, overwrite);
    QFETCH(HexEditor::Pane, pane);
    QFETCH(QString, keys);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, cursorAfter);
    ShownEditor shown;
    HexEditor& editor = shown.editor;
    // The bytes go in before the caret is placed, since setBytes() puts the caret back to 0, and
    // the position is only meaningful for the new length.
    editor.setBytes(start);
    editor.setOverwriteMode(overwrite);
    editor.setActivePane(pane);
    editor.setCursorPosition(cursor);
    QTest::keyClicks(&editor, keys);
    QCOMPARE(editor.bytes().toHex(), expected.toHex());
    QCOMPARE(editor.cursorPosition(), cursorAfter);
    // Comparing start with expected works as the modified state only while no row types a byte's
    // own value over it. Such a row would need a column of its own.
    QCOMPARE(editor.isModified(), start != expected);

    // One typed run is one undo step, back to the unmodified bytes.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    // In the row with ignored keys there is no step to take back, so undo and the redo below must
    // both leave the bytes alone.
    QCOMPARE(editor.bytes().toHex(), start.toHex());
    QVERIFY(!editor.isModified());
    QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor.bytes().toHex(), expected.toHex());
    QCOMPARE(editor.isModified(), start != expected);
}

void HexEditorTest::deleting_data()
{
    QTest::addColumn<qint64>("cursor");
    // The key travels as an int and deleting() casts it back to Qt::Key.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("cursorAfter");
    const QByteArray start = QByteArray::fromHex("0011223344");
    // Delete leaves the caret where it is, so the second press meets the next byte: at 1 it
    // removes 11, then 22. Backspace in the next row starts at 3 and removes 22, then 11, moving
    // the caret to 1.
    QTest::newRow("Delete removes at the caret")
        << 1LL << int(Qt::Key_Delete) << 2 << QByteArray::fromHex("003344") << 1LL;
    QTest::newRow("Backspace removes before the caret")
        << 3LL << int(Qt::Key_Backspace) << 2 << QByteArray::fromHex("003344") << 1LL;
    QTest::newRow("Backspace at the start does nothing")
        << 0LL << int(Qt::Key_Backspace) << 1 << start << 0LL;
    // 5 is the length of the document, the last position the caret can take, and no byte follows
    // it.
    QTest::newRow("Delete at the end does nothing")
        << 5LL << int(Qt::Key_Delete) << 1 << start << 5LL;
}

void HexEditorTest::deleting()
{
    QFETCH(qint64, cursor);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, cursorAfter);
    // Must stay equal to the start in deleting_data(), whose do-nothing rows use that value as
    // their expected result.
    const QByteArray start = QByteArray::fromHex("0011223344");
    ShownEditor shown;
    HexEditor& editor = shown.editor;
    editor.setBytes(start);
    editor.setCursorPosition(cursor);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(&editor, Qt::Key(key));
    QCOMPARE(editor.bytes().toHex(), expected.toHex());
    QCOMPARE(editor.cursorPosition(), cursorAfter);
    QCOMPARE(editor.isModified(), start != expected);
    // One undo() brings back both bytes of the two-press rows, so repeated presses of the same key
    // have to merge into one step. In the do-nothing rows it finds an empty history.
    editor.undo();
    QCOMPARE(editor.bytes().toHex(), start.toHex());
    QVERIFY(!editor.isModified());
}

void HexEditorTest::modificationSignalFollowsUndo()
{
    ShownEditor shown;
    HexEditor& editor = shown.editor;
    editor.setBytes(QByteArray(4, '\0'));
    // Attached after setBytes(), so that loading cannot add to the count.
    QSignalSpy spy(&editor, &HexEditor::modificationChanged);
    QTest::keyClicks(&editor, "1234");
    // Four keys, one signal: it reports a change of state and not each edit.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    editor.setModified(false); // saved
    QTest::keyClick(&editor, Qt::Key_Right);
    // The 5 has to form a step apart from 1234. Merged with it, the first undo() would run past
    // the saved state instead of stopping there.
    QTest::keyClicks(&editor, "5");
    editor.undo();
    QVERIFY(!editor.isModified());
    editor.undo();
    // The bytes are again those first loaded, yet the document counts as modified, because the
    // state is measured from the point where setModified(false) was called.
    QVERIFY(editor.isModified());
    QCOMPARE(editor.bytes(), QByteArray(4, '\0'));
    QCOMPARE(spy.count(), 5); // typed, saved, typed again, back to saved, before saved
}

void HexEditorTest::keyboardSelectionCutAndPaste()
{
    const QByteArray start = QByteArray::fromHex("0011223344");
    ShownEditor shown;
    HexEditor& editor = shown.editor;
    editor.setBytes(start);
    editor.setCursorPosition(1);
    QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(editor.selectionStart(), 1);
    QCOMPARE(editor.selectionLength(), 2);
    QCOMPARE(editor.selectedBytes().toHex(), QByteArray("1122"));

    QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(editor.bytes().toHex(), QByteArray("003344"));
    QCOMPARE(clipboardBytes().toHex(), QByteArray("1122"));
    // Along with the raw bytes, copying offers text for other programs. Here it is spaced hex
    // pairs; with the character pane active it is one character per byte, as
    // copyPasteKeepsEveryByteValue() shows.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("11 22"));
    QCOMPARE(editor.cursorPosition(), 1);
    QVERIFY(!editor.hasSelection());

    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor.bytes().toHex(), start.toHex());
    // Paste inserts at the caret and leaves it behind the new bytes: 1 + 2 = 3.
    QCOMPARE(editor.cursorPosition(), 3);
    // The bytes equal the start again, but two steps lie between, and the modified state follows
    // the steps rather than a comparison of contents.
    QVERIFY(editor.isModified());

    // The first undo() takes back the paste, the second the cut. That has to empty the history,
    // since loading the bytes is not a step.
    editor.undo();
    editor.undo();
    QCOMPARE(editor.bytes().toHex(), start.toHex());
    QVERIFY(!editor.isModified());
    QVERIFY(!editor.canUndo());
}

void HexEditorTest::copyPasteKeepsEveryByteValue()
{
    HexEditor source;
    source.setBytes(everyByteValue());
    source.setActivePane(HexEditor::Pane::Characters); // the text flavour is lossy there
    source.selectAll();
    source.copy();
    // The two editors have nothing in common but the clipboard, so all 256 values have to arrive
    // through what copy() put there.
    HexEditor target;
    target.paste();
    QCOMPARE(target.bytes(), everyByteValue());
    // Other programs get one character per byte, as the text editors show them.
    QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(everyByteValue()));
}

void HexEditorTest::pasteText_data()
{
    QTest::addColumn<HexEditor::Pane>("pane");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    const auto hex = HexEditor::Pane::Hex;
    // Spaces and line breaks between pairs are skipped and lower case digits count: 41, 42 and 4a
    // are the codes of A, B and J.
    QTest::newRow("hex pairs into the byte pane") << hex << "41 42\n4a" << QByteArray("ABJ");
    // Three digits cannot be split into pairs, so the whole text is taken as characters and gives
    // three bytes, with no digit dropped or padded.
    QTest::newRow("an odd digit count is text") << hex << "414" << QByteArray("414");
    QTest::newRow("other text is its bytes") << hex << "hi!" << QByteArray("hi!");
    QTest::newRow("digits into the character pane are text")
        << HexEditor::Pane::Characters << "41" << QByteArray("41");
    // Characters from 0x80 up are the bytes the other editors show as them.
    QTest::newRow("a character from 0x80 up is one byte")
        << HexEditor::Pane::Characters << QString::fromLatin1("caf\xe9 \xff")
        << QByteArray("caf\xe9 \xff");
}

void HexEditorTest::pasteText()
{
    QFETCH(HexEditor::Pane, pane);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    HexEditor editor;
    editor.setActivePane(pane);
    // setText() replaces the entire clipboard content, so bytes in the editor's own format from an
    // earlier test cannot be pasted in place of the text.
    QApplication::clipboard()->setText(text);
    editor.paste();
    QCOMPARE(editor.bytes(), expected);
}

void HexEditorTest::mouseSelection()
{
    ShownEditor shown;
    HexEditor& editor = shown.editor;
    editor.setBytes(QByteArray(64, 'x'));
    // The editor's scrolled content takes its mouse events through the viewport, and the positions
    // from byteRect() are used in the viewport's coordinates without conversion.
    QWidget* view = editor.viewport();
    const auto hexAt = [&](qint64 p) { return editor.byteRect(p, HexEditor::Pane::Hex).center(); };
    const auto charAt = [&](qint64 p) {
        return editor.byteRect(p, HexEditor::Pane::Characters).center();
    };

    // A drag over the bytes selects from the pressed byte to the one under the mouse.
    QTest::mousePress(view, Qt::LeftButton, {}, hexAt(2));
    QTest::mouseMove(view, hexAt(20));
    QTest::mouseRelease(view, Qt::LeftButton, {}, hexAt(20));
    QCOMPARE(editor.selectionStart(), 2);
    // Both ends count: bytes 2 to 20 are 20 - 2 + 1 = 19.
    QCOMPARE(editor.selectionLength(), 19);
    QCOMPARE(editor.activePane(), HexEditor::Pane::Hex);

    // Dragging backwards keeps the pressed byte in the selection.
    QTest::mousePress(view, Qt::LeftButton, {}, charAt(9));
    QTest::mouseMove(view, charAt(5));
    QTest::mouseRelease(view, Qt::LeftButton, {}, charAt(5));
    QCOMPARE(editor.selectionStart(), 5);
    // Bytes 5 to 9, five in all. Treating the press as a caret in front of byte 9 would lose that
    // byte and give four.
    QCOMPARE(editor.selectionLength(), 5);
    QCOMPARE(editor.activePane(), HexEditor::Pane::Characters);

    // A click places the caret; Shift+click selects up to the clicked byte.
    QTest::mouseClick(view, Qt::LeftButton, {}, hexAt(33));
    QVERIFY(!editor.hasSelection());
    QCOMPARE(editor.cursorPosition(), 33);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, hexAt(35));
    QCOMPARE(editor.selectionStart(), 33);
    QCOMPARE(editor.selectionLength(), 3);

    // A click on the low digit makes the next typed digit the low nibble.
    QTest::mouseClick(view, Qt::LeftButton, {},
        editor.byteRect(40, HexEditor::Pane::Hex).center() +
            QPoint(editor.byteRect(40, HexEditor::Pane::Hex).width() / 4, 0));
    QTest::keyClicks(&editor, "5");
    // Only the low nibble changes: 0x78 keeps its 7 and takes the 5. That completes the byte, so
    // the caret moves on to 41.
    QCOMPARE(editor.bytes().at(40), char(0x75)); // 'x' is 0x78
    QCOMPARE(editor.cursorPosition(), 41);
}

void HexEditorTest::findSelectReplace()
{
    HexEditor editor;
    editor.setBytes(QByteArray("LDA #$00 lda #$01", 17));
    const qint64 first = editor.find("lda", 0, true, Qt::CaseInsensitive);
    QCOMPARE(first, 0);
    editor.setSelection(first, 3);
    // Starting one past the first match keeps the search from finding it again. It then reaches
    // the lower case word at 9.
    const qint64 second =
        editor.find("lda", editor.selectionStart() + 1, true, Qt::CaseInsensitive);
    QCOMPARE(second, 9);
    editor.setSelection(second, 3);
    QCOMPARE(editor.selectedBytes(), QByteArray("lda"));
    editor.replaceSelection("LDB");
    QCOMPARE(editor.bytes(), QByteArray("LDA #$00 LDB #$01"));
    // Replacing leaves the caret behind the new text, 9 + 3 = 12, ready for the next search.
    QCOMPARE(editor.cursorPosition(), 12);
    QVERIFY(!editor.hasSelection());
    // With false the search runs backwards from the caret. It passes the LDB just written at 9 and
    // finds the match at 0.
    QCOMPARE(editor.find("LDA", editor.cursorPosition(), false), 0);
    editor.undo();
    QCOMPARE(editor.bytes(), QByteArray("LDA #$00 lda #$01"));
    QVERIFY(!editor.isModified());

    // A selection reaching past the end is cut back to the bytes there are.
    editor.setSelection(15, 100);
    // The document has 17 bytes, so from 15 on only two are left of the 100 asked for.
    QCOMPARE(editor.selectedBytes(), QByteArray("01"));
}

void HexEditorTest::groupedReplacementsUndoAsOne()
{
    HexEditor editor;
    const QByteArray start = QByteArray::fromHex("AA00AA00AA");
    editor.setBytes(start);
    editor.beginUndoStep();
    // The replacement contains the searched byte, so the search must go on from the caret behind
    // it, or the loop would never end. The matches lie at 0, 3 and 6 as the document grows, the
    // caret goes to 2, 5 and 8, and the search from 8, the end, returns a negative value.
    for (qint64 at = editor.find("\xAA", 0); at >= 0;
         at = editor.find("\xAA", editor.cursorPosition())) {
        editor.setSelection(at, 1);
        editor.replaceSelection("\xBB\xAA");
    }
    const qint64 caret = editor.cursorPosition();
    // Created after the replacements, so it counts only what the refused undo() might emit.
    QSignalSpy changes(&editor, &HexEditor::contentsChanged);
    editor.undo(); // refused while the step is open
    QCOMPARE(editor.cursorPosition(), caret);
    QCOMPARE(changes.count(), 0);
    editor.endUndoStep();
    QCOMPARE(editor.bytes().toHex(), QByteArray("bbaa00bbaa00bbaa"));
    editor.undo();
    QCOMPARE(editor.bytes().toHex(), start.toHex());
    // Three replacements, one undo(), and nothing left: the open step gathered them all.
    QVERIFY(!editor.canUndo());
}

// Each row starts from the state commands() sets up: ABCD with BC selected and xy on the
// clipboard. A command that is not handled must leave both the bytes and the two-byte selection as
// they were, so that the window can act on them.
void HexEditorTest::commands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("selectionLength");
    QTest::newRow("cut") << int(Cmd::Cut) << true << QByteArray("AD") << 0LL;
    QTest::newRow("copy") << int(Cmd::Copy) << true << QByteArray("ABCD") << 2LL;
    // Paste replaces the selection: BC gives way to xy, and nothing stays selected.
    QTest::newRow("paste") << int(Cmd::Paste) << true << QByteArray("AxyD") << 0LL;
    QTest::newRow("delete") << int(Cmd::Delete) << true << QByteArray("AD") << 0LL;
    QTest::newRow("select all") << int(Cmd::SelectAll) << true << QByteArray("ABCD") << 4LL;
    QTest::newRow("find is the window's") << int(Cmd::Find) << false << QByteArray("ABCD") << 2LL;
    QTest::newRow("replace is the window's")
        << int(Cmd::FindAndReplace) << false << QByteArray("ABCD") << 2LL;
    QTest::newRow("change font is the window's")
        << int(Cmd::CodeEditorFont) << false << QByteArray("ABCD") << 2LL;
    for (const Cmd::Id ignored : {Cmd::NextErrorLine, Cmd::PreviousError, Cmd::ToggleBookmark,
             Cmd::NextBookmark, Cmd::PreviousBookmark, Cmd::ClearBookmarks}) {
        QTest::addRow("%d ignored", int(ignored))
            << int(ignored) << false << QByteArray("ABCD") << 2LL;
    }
}

void HexEditorTest::commands()
{
    QFETCH(int, command);
    QFETCH(bool, handled);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, selectionLength);
    HexEditor editor;
    editor.setBytes("ABCD");
    editor.setSelection(1, 2);
    // Set again for every row, because the cut and copy rows overwrite the clipboard.
    putBytesOnClipboard("xy");
    QCOMPARE(performHexCommand(editor, command), handled);
    QCOMPARE(editor.bytes(), expected);
    QCOMPARE(editor.selectionLength(), selectionLength);
    QCOMPARE(editor.isModified(), expected != "ABCD");
    if (command == Cmd::Copy)
        QCOMPARE(clipboardBytes(), QByteArray("BC"));
}

void HexEditorTest::undoRedoCommands()
{
    HexEditor editor;
    editor.setBytes("ABCD");
    editor.setSelection(0, 1);
    // Undo and redo need an earlier edit, which is why they are not rows of commands_data(). This
    // step turns ABCD into BCD.
    performHexCommand(editor, Cmd::Delete);
    QVERIFY(performHexCommand(editor, Cmd::Undo));
    QCOMPARE(editor.bytes(), QByteArray("ABCD"));
    QVERIFY(!editor.isModified());
    QVERIFY(performHexCommand(editor, Cmd::Redo));
    QCOMPARE(editor.bytes(), QByteArray("BCD"));
    QVERIFY(editor.isModified());
}

void HexEditorTest::contextMenuOrder()
{
    // The menu comes without a parent to delete it, so the unique_ptr does.
    const std::unique_ptr<QMenu> menu(makeHexContextMenu());
    const MenuEntries expected{{Cmd::Find, "Find"}, {Cmd::FindAndReplace, "Find and Replace"},
        {0, ""}, {Cmd::Cut, "Cut"}, {Cmd::Copy, "Copy"}, {Cmd::Paste, "Paste"},
        {Cmd::Delete, "Delete"}, {0, ""}, {Cmd::SelectAll, "Select All"}, {0, ""},
        {Cmd::Undo, "Undo"}, {Cmd::Redo, "Redo"}, {0, ""}, {Cmd::CodeEditorFont, "Change Font"}};
    // Compares the whole list, so a changed text, an extra entry or a moved separator fails just
    // as a missing command does.
    QCOMPARE(menuEntries(*menu), expected);
}

void HexEditorTest::windowSetUp()
{
    // 0xF2EADF is a Windows colour value, blue in the high byte.
    QCOMPARE(hexWindowBackground(), QColor(0xDF, 0xEA, 0xF2));

    HexEditor editor;
    editor.resize(400, 200);
    editor.setBytes("A");
    // Puts an edit into the history before the set-up, so the canUndo() check below shows that
    // setUpHexEditor() leaves nothing to undo.
    QTest::keyClicks(&editor, "12");
    QFont font2 = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font2.setPointSize(15);
    setUpHexEditor(editor, font2);
    QCOMPARE(editor.bytesFont(), font2);
    QCOMPARE(editor.addressFont(), font2);
    QVERIFY(!editor.canUndo());

    // A document this short leaves the bottom right corner empty, so the pixel there shows the
    // plain background. The position comes from the image size, which can differ from the widget
    // size on a scaled display.
    const QImage image = editor.viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), hexWindowBackground());
}

void HexEditorTest::addressFontMovesTheByteColumns()
{
    QFont bytesFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    bytesFont.setPointSize(9);
    QFont wideAddresses = bytesFont;
    wideAddresses.setPointSize(24);
    HexEditor editor;
    editor.setBytes("AB");
    editor.setFonts(bytesFont, bytesFont);
    // Measured again after each setFonts() call, since the position depends on both fonts. Only
    // the address font changes between the two, from 9 to 24 points, so any shift comes from the
    // address column.
    const QRect narrow = editor.byteRect(0, HexEditor::Pane::Hex);
    editor.setFonts(bytesFont, wideAddresses);
    const QRect wide = editor.byteRect(0, HexEditor::Pane::Hex);
    QVERIFY2(wide.left() > narrow.left(), "the address column widens with its font");
    QCOMPARE(wide.width(), narrow.width()); // the bytes keep their own font
    QCOMPARE(editor.bytesFont(), bytesFont);
    QCOMPARE(editor.addressFont(), wideAddresses);
}

// Supplies a main() that creates a QApplication, which widgets and the clipboard need. The moc
// output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(HexEditorTest)
#include "test_hexeditor.moc"
