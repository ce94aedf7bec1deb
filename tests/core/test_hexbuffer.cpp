/*
 * Exercises HexBuffer, a byte buffer with undo, redo, a modified flag and a search. Edits go in
 * through replace(), insert() and remove(), and undo() and redo() step back and forth over them
 * while the tests compare bytes and flags. The Merge value passed with an edit decides whether it
 * may join the step before it; breakMerge(), a save or a gap in position ends such a run.
 * Functions ending in _data supply the rows for the test of the same name, which runs once per
 * row.
 */
#include "testfiles.h"
#include <core/editors/hexbuffer.h>

#include <QTest>

namespace {

} // namespace

class HexBufferTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void newBufferIsEmptyAndUnmodified();
    void editUndoRedo_data();
    void editUndoRedo();
    void outOfRangeEditChangesNothing_data();
    void outOfRangeEditChangesNothing();
    void overwriteWorksInPlace();
    void typingRunIsOneUndoStep();
    void brokenRunIsTwoUndoSteps();
    void deletingRunsMergeBothWays();
    void mergeKindsStaySeparate();
    void saveInsideTypingRunIsAnUndoPoint();
    void newEditAfterUndoDropsRedoAndSavedState();
    void groupedStepUndoesAtOnce();
    void emptyUndoBufferKeepsModifyFlag();
    void find_data();
    void find();
};

void HexBufferTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("all 256 byte values") << everyByteValue();
    QTest::newRow("zero bytes") << QByteArray();
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // literal at once.
    QTest::newRow("NUL, CR LF, 0xFF stay as they are") << QByteArray("\0\r\n\xff\x1a", 5);
}

void HexBufferTest::roundTrip()
{
    QFETCH(QByteArray, bytes);
    HexBuffer buffer;
    // Leaves an undo step and a set modified flag behind, so the checks below prove that
    // setBytes() clears both.
    buffer.insert(0, "old");
    buffer.setBytes(bytes);
    QCOMPARE(buffer.bytes(), bytes);
    QCOMPARE(buffer.size(), bytes.size());
    QVERIFY(!buffer.isModified());
    QVERIFY(!buffer.canUndo());
}

void HexBufferTest::newBufferIsEmptyAndUnmodified()
{
    HexBuffer buffer;
    QCOMPARE(buffer.bytes(), QByteArray());
    QVERIFY(!buffer.isModified());
    QVERIFY(!buffer.canUndo());
    QVERIFY(!buffer.canRedo());
}

void HexBufferTest::editUndoRedo_data()
{
    QTest::addColumn<QByteArray>("start");
    // The LL suffixes in the rows make the values match this type; QTest requires a streamed value
    // to have its column's type.
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("with");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray abcd("ABCD");
    QTest::newRow("overwrite in the middle")
        << abcd << 1LL << 2LL << QByteArray("xy") << QByteArray("AxyD");
    QTest::newRow("insert at the start")
        << abcd << 0LL << 0LL << QByteArray("\0\0", 2) << QByteArray("\0\0ABCD", 6);
    // A position equal to the size is still valid when no bytes are replaced; 5 in the same four
    // bytes is refused in the out-of-range test.
    QTest::newRow("insert at the end")
        << abcd << 4LL << 0LL << QByteArray("E") << QByteArray("ABCDE");
    QTest::newRow("insert into an empty buffer")
        << QByteArray() << 0LL << 0LL << QByteArray("\xff") << QByteArray("\xff");
    QTest::newRow("remove the last byte")
        << abcd << 3LL << 1LL << QByteArray() << QByteArray("ABC");
    QTest::newRow("remove everything") << abcd << 0LL << 4LL << QByteArray() << QByteArray();
    QTest::newRow("replace by longer")
        << abcd << 1LL << 1LL << QByteArray("123") << QByteArray("A123CD");
    QTest::newRow("replace by shorter")
        << abcd << 0LL << 3LL << QByteArray("z") << QByteArray("zD");
}

void HexBufferTest::editUndoRedo()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, position);
    QFETCH(qint64, length);
    QFETCH(QByteArray, with);
    QFETCH(QByteArray, expected);
    HexBuffer buffer(start);
    QVERIFY(buffer.replace(position, length, with));
    QCOMPARE(buffer.bytes(), expected);
    QVERIFY(buffer.isModified());

    const HexBuffer::Change undone = buffer.undo();
    QCOMPARE(buffer.bytes(), start);
    QVERIFY(!buffer.isModified());
    // The returned change describes what is now in the buffer: undo reports the restored bytes, so
    // its length is that of the replaced range. For "replace by longer" that is 1, while redo
    // below reports 3.
    QCOMPARE(undone.position, position);
    QCOMPARE(undone.length, length);

    const HexBuffer::Change redone = buffer.redo();
    QCOMPARE(buffer.bytes(), expected);
    QVERIFY(buffer.isModified());
    QCOMPARE(redone.position, position);
    QCOMPARE(redone.length, with.size());
    QVERIFY(!buffer.canRedo());
}

void HexBufferTest::outOfRangeEditChangesNothing_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("length");
    QTest::newRow("position past the end") << 5LL << 0LL;
    QTest::newRow("negative position") << -1LL << 1LL;
    // 2 + 3 ends at 5, past the four bytes, although the position alone is valid.
    QTest::newRow("length past the end") << 2LL << 3LL;
    QTest::newRow("negative length") << 1LL << -1LL;
}

void HexBufferTest::outOfRangeEditChangesNothing()
{
    QFETCH(qint64, position);
    QFETCH(qint64, length);
    HexBuffer buffer(QByteArray("ABCD"));
    QVERIFY(!buffer.replace(position, length, "x"));
    QCOMPARE(buffer.bytes(), QByteArray("ABCD"));
    QVERIFY(!buffer.isModified());
    // A refused edit must not leave an empty undo step either.
    QVERIFY(!buffer.canUndo());
}

void HexBufferTest::overwriteWorksInPlace()
{
    // Typing over a byte must not reallocate (and so copy) the whole image.
    HexBuffer buffer(QByteArray(1 << 20, '\0'));
    const char* storage = buffer.view().data();
    QVERIFY(buffer.replace(1000, 1, "\x41", HexBuffer::Merge::Typing));
    QCOMPARE(buffer.view().data(), storage);
    QCOMPARE(buffer.at(1000), uchar(0x41));
}

void HexBufferTest::typingRunIsOneUndoStep()
{
    // A typed run the way the editor produces it: high nibble, low nibble,
    // next byte, plus an insert at the end.
    HexBuffer buffer(QByteArray("\x00\x00\x00", 3));
    // Each byte is written twice, first with the high nibble alone and then with both: 0x10, then
    // 0x12. Rewriting the byte just typed and going on to the next one both count as touching the
    // run.
    buffer.replace(0, 1, "\x10", HexBuffer::Merge::Typing);
    buffer.replace(0, 1, "\x12", HexBuffer::Merge::Typing);
    buffer.replace(1, 1, "\x30", HexBuffer::Merge::Typing);
    buffer.replace(1, 1, "\x34", HexBuffer::Merge::Typing);
    buffer.replace(2, 1, "\x56", HexBuffer::Merge::Typing);
    // An insert joins the run as well, so one undo both restores the three old bytes and removes
    // the fourth.
    buffer.insert(3, "\x78", HexBuffer::Merge::Typing);
    QCOMPARE(buffer.bytes(), QByteArray("\x12\x34\x56\x78"));
    buffer.undo();
    // Without the explicit length the literal would end at its first zero byte and give an empty
    // array.
    QCOMPARE(buffer.bytes(), QByteArray("\x00\x00\x00", 3));
    QVERIFY(!buffer.canUndo());
    QVERIFY(!buffer.isModified());
    buffer.redo();
    QCOMPARE(buffer.bytes(), QByteArray("\x12\x34\x56\x78"));
}

void HexBufferTest::brokenRunIsTwoUndoSteps()
{
    HexBuffer buffer(QByteArray("AB"));
    buffer.replace(0, 1, "x", HexBuffer::Merge::Typing);
    buffer.breakMerge();
    // Position 1 directly follows the typed byte and would join its step; only breakMerge() keeps
    // the two apart.
    buffer.replace(1, 1, "y", HexBuffer::Merge::Typing);
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("xB"));
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("AB"));

    // Typing somewhere not touching the run starts a new step by itself.
    buffer.replace(0, 1, "x", HexBuffer::Merge::Typing);
    // The run covers byte 0 only, so an insert at 2 leaves a gap of one byte and the undo takes
    // back just the "z".
    buffer.insert(2, "z", HexBuffer::Merge::Typing);
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("xB"));
}

void HexBufferTest::deletingRunsMergeBothWays()
{
    // Backspace removes before the caret, Delete at it; both make one step.
    HexBuffer buffer(QByteArray("0123456789"));
    // Three backspaces take out 5, 4 and 3, then a Delete at the same caret takes out 6. The
    // removals lie on both sides of the first one, so undo has to put the bytes back in their old
    // order, not in the order of removal.
    buffer.remove(5, 1, HexBuffer::Merge::Deleting);
    buffer.remove(4, 1, HexBuffer::Merge::Deleting);
    buffer.remove(3, 1, HexBuffer::Merge::Deleting);
    buffer.remove(3, 1, HexBuffer::Merge::Deleting);
    QCOMPARE(buffer.bytes(), QByteArray("012789"));
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("0123456789"));
    QVERIFY(!buffer.canUndo());
}

void HexBufferTest::mergeKindsStaySeparate()
{
    HexBuffer buffer(QByteArray("ABC"));
    buffer.replace(0, 1, "x", HexBuffer::Merge::Typing);
    // Touches the typed byte but is of another kind, so it starts its own step.
    buffer.remove(1, 1, HexBuffer::Merge::Deleting);
    buffer.replace(1, 1, "y", HexBuffer::Merge::Separate);
    // Separate edits do not join even when they hit the same byte twice; the first undo therefore
    // stops at "xy".
    buffer.replace(1, 1, "z", HexBuffer::Merge::Separate);
    QCOMPARE(buffer.bytes(), QByteArray("xz"));
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("xy"));
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("xC"));
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("xBC"));
}

void HexBufferTest::saveInsideTypingRunIsAnUndoPoint()
{
    HexBuffer buffer(QByteArray("AAAA"));
    buffer.replace(0, 1, "1", HexBuffer::Merge::Typing);
    buffer.replace(1, 1, "2", HexBuffer::Merge::Typing);
    buffer.setModified(false); // saved
    // Touches the run, yet must start a new step: had it merged, one undo would jump from "123A"
    // to "AAAA" and the saved "12AA" could not be reached.
    buffer.replace(2, 1, "3", HexBuffer::Merge::Typing);
    QVERIFY(buffer.isModified());
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("12AA"));
    QVERIFY(!buffer.isModified());
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("AAAA"));
    // Undoing past the save counts as a change too, and the redo below clears the flag again on
    // reaching "12AA".
    QVERIFY(buffer.isModified());
    buffer.redo();
    QVERIFY(!buffer.isModified());
}

void HexBufferTest::newEditAfterUndoDropsRedoAndSavedState()
{
    HexBuffer buffer(QByteArray("AB"));
    buffer.replace(0, 1, "x");
    buffer.setModified(false); // saved as "xB"
    buffer.undo();
    // The saved "xB" now lies one redo ahead, so the current "AB" differs from it.
    QVERIFY(buffer.isModified());
    buffer.replace(1, 1, "y");
    QVERIFY(!buffer.canRedo());
    QCOMPARE(buffer.bytes(), QByteArray("Ay"));
    // "xB" can no longer be reached, so nothing here is the saved state.
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("AB"));
    QVERIFY(buffer.isModified());
}

void HexBufferTest::groupedStepUndoesAtOnce()
{
    HexBuffer buffer(QByteArray("a-a-a"));
    // Edits up to endUndoStep() form one step, whatever their number and distance.
    buffer.beginUndoStep();
    // Going on at + 3 skips the three bytes just written, so replacements are not searched again.
    // The matches come at 0, 4 and 8, and the search from 11, the end of the data, returns -1 and
    // ends the loop.
    for (qint64 at = buffer.find("a", 0); at >= 0; at = buffer.find("a", at + 3))
        buffer.replace(at, 1, "bbb");
    // While the step is open, undo() does nothing and reports position -1.
    QCOMPARE(buffer.undo().position, -1); // not half a step
    QCOMPARE(buffer.bytes(), QByteArray("bbb-bbb-bbb"));
    buffer.endUndoStep();
    // Comes after the group is closed, so it is a step of its own: the first undo takes back the
    // "c", the second all three replacements.
    buffer.replace(0, 1, "c");
    QCOMPARE(buffer.bytes(), QByteArray("cbb-bbb-bbb"));
    buffer.undo();
    buffer.undo();
    QCOMPARE(buffer.bytes(), QByteArray("a-a-a"));
    QVERIFY(!buffer.canUndo());
    buffer.redo();
    QCOMPARE(buffer.bytes(), QByteArray("bbb-bbb-bbb"));
}

void HexBufferTest::emptyUndoBufferKeepsModifyFlag()
{
    HexBuffer buffer(QByteArray("AB"));
    buffer.replace(0, 1, "x");
    buffer.emptyUndoBuffer();
    QVERIFY(!buffer.canUndo());
    QVERIFY(buffer.isModified());
    buffer.setModified(false);
    // The flag is kept in both states: dropping the steps neither marks a changed buffer as saved
    // nor a saved one as changed.
    buffer.emptyUndoBuffer();
    QVERIFY(!buffer.isModified());
}

void HexBufferTest::find_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("caseBlind");
    QTest::addColumn<qint64>("expected");
    // Matches start at 0 ("one"), 4 ("TWO"), 8 ("one") and 12 ("two"); the data is 15 bytes long.
    const QByteArray text("one TWO one two");
    QTest::newRow("forward finds the first")
        << text << QByteArray("one") << 0LL << true << false << 0LL;
    QTest::newRow("forward from one past a match finds the next")
        << text << QByteArray("one") << 1LL << true << false << 8LL;
    // Searching forward, the start position itself counts, so a caller looking for the next match
    // has to pass one more than the last result.
    QTest::newRow("forward from the last match's start finds it")
        << text << QByteArray("one") << 8LL << true << false << 8LL;
    QTest::newRow("forward past the last match")
        << text << QByteArray("one") << 9LL << true << false << -1LL;
    QTest::newRow("exact case passes TWO and finds the match ending the data")
        << text << QByteArray("two") << 0LL << true << false << 12LL;
    QTest::newRow("case-blind finds the other case")
        << text << QByteArray("two") << 0LL << true << true << 4LL;
    QTest::newRow("backward from the end finds the last")
        << text << QByteArray("one") << 15LL << false << false << 8LL;
    QTest::newRow("backward from a match's start finds the one before")
        << text << QByteArray("one") << 8LL << false << false << 0LL;
    // The match at 0 covers bytes 0 to 2 and ends at 3, beyond position 2. Backward, the whole
    // match has to fit before the position, not just its start.
    QTest::newRow("backward, the match must lie before the position")
        << text << QByteArray("one") << 2LL << false << false << -1LL;
    QTest::newRow("backward case-blind")
        << text << QByteArray("TWO") << 15LL << false << true << 12LL;
    // The match at 1 ends exactly at 3 and is allowed; it is found although it overlaps the one at
    // 0.
    QTest::newRow("backward overlapping matches")
        << QByteArray("aaaa") << QByteArray("aa") << 3LL << false << false << 1LL;
    QTest::newRow("backward from past the end clamps")
        << text << QByteArray("one") << 99LL << false << false << 8LL;
    QTest::newRow("not there") << text << QByteArray("three") << 0LL << true << true << -1LL;
    QTest::newRow("empty pattern finds nothing")
        << text << QByteArray() << 0LL << true << false << -1LL;
    QTest::newRow("pattern longer than the data")
        << QByteArray("ab") << QByteArray("abc") << 0LL << true << false << -1LL;
    // The pattern occurs at 1 and at 3; starting from 2 leaves the second. Both literals need a
    // length because of their zero bytes.
    QTest::newRow("NUL and 0xFF are bytes like others")
        << QByteArray("\x01\x00\xff\x00\xff", 5) << QByteArray("\x00\xff", 2) << 2LL << true
        << false << 3LL;
    // 0xC9 and 0xE9 differ only by 0x20, like an ASCII letter and its other case, but only ASCII
    // letters are folded.
    QTest::newRow("case-blind leaves bytes above 0x7F exact")
        << QByteArray("\xc9") << QByteArray("\xe9") << 0LL << true << true << -1LL;
    // @ and ` are 0x40 and 0x60, [ and { are 0x5B and 0x7B. Ignoring the 0x20 bit without checking
    // for letters would wrongly match them.
    QTest::newRow("case-blind folds letters only, not @ and `")
        << QByteArray("@[") << QByteArray("`{") << 0LL << true << true << -1LL;
    // The first byte has no other case, while both letters after it differ in case from the data.
    QTest::newRow("case-blind with a non-letter first byte")
        << QByteArray("x#Ab") << QByteArray("#aB") << 0LL << true << true << 1LL;
}

void HexBufferTest::find()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, pattern);
    QFETCH(qint64, from);
    QFETCH(bool, forward);
    QFETCH(bool, caseBlind);
    QFETCH(qint64, expected);
    // Const, so the search has to work without changing the buffer.
    const HexBuffer buffer(bytes);
    QCOMPARE(
        buffer.find(pattern, from, forward, caseBlind ? Qt::CaseInsensitive : Qt::CaseSensitive),
        expected);
}

QTEST_APPLESS_MAIN(HexBufferTest)
#include "test_hexbuffer.moc"
