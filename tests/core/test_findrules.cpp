/*
 * Checks the rules for finding and replacing on a document that is nothing but bytes. The byte
 * functions findInBytes and spliceRanges are tested directly; findNext, replaceAndFindNext and
 * replaceAll work on a SearchState, which holds texts, options and the last match, and on a
 * SearchTarget, which holds the text and the selection. A replacement needs a last match that is
 * still selected, so most replace tests call findNext first. BufferTarget counts searches and
 * keeps the text from before each edit, which lets the tests check how a result came about as well
 * as the result.
 */
#include <core/editors/bytesearch.h>
#include <core/editors/findrules.h>
#include <core/editors/searchstate.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// A document that is only bytes and a selection; each edit keeps the text it
// replaced, so the number of undo steps shows how the rules changed it.
class BufferTarget : public SearchTarget {
public:
    // In the initializer the name in the parentheses is the parameter, which hides the member, so
    // the text is moved from the argument into the member.
    explicit BufferTarget(QByteArray text) : text(std::move(text)) { }

    qint64 length() const override { return text.size(); }
    qint64 selectionStart() const override { return selStart; }
    qint64 selectionEnd() const override { return selEnd; }
    TextRange find(const QByteArray& what, qint64 from, qint64 to, int flags) override
    {
        // Counted so that a test can tell whether a match already known was used or searched for
        // again.
        ++searches;
        return findInBytes(text, what, from, to, flags);
    }
    void select(qint64 start, qint64 end) override
    {
        selStart = start;
        selEnd = end;
    }
    // There is no view to scroll, so showing a match is the same as selecting it, and the tests
    // read the match from the selection.
    void showMatch(qint64 start, qint64 end) override { select(start, end); }
    bool isReadOnly() const override { return readOnly; }
    // Leaves an empty selection behind the inserted text: replacing 3 to 5 with "X" ends at 4, 4.
    // Where a test expects the inserted text to be selected, the replace rules must have done that
    // themselves.
    void replaceSelection(const QByteArray& with) override
    {
        undoSteps.append(text);
        text.replace(selStart, selEnd - selStart, with);
        selStart = selEnd = selStart + with.size();
    }
    // Saves the text once however many ranges there are, so the whole call counts as one undo
    // step. The selection is not adjusted here; setting it afterwards is up to the caller.
    void replaceRanges(const QList<TextRange>& ranges, const QByteArray& with) override
    {
        undoSteps.append(text);
        // The buffer is the whole document and starts at position 0. The ranges are positions in
        // the text as it was before any of them was replaced.
        text = spliceRanges(text, 0, ranges, with);
    }

    QByteArray text;
    qint64 selStart = 0;
    qint64 selEnd = 0;
    bool readOnly = false;
    int searches = 0;
    QList<QByteArray> undoSteps;
};

TextRange range(qint64 start, qint64 end)
{
    return {start, end};
}

} // namespace

// Lets TextRange be used as a column type in the test tables and be fetched from them.
Q_DECLARE_METATYPE(TextRange)

class FindRulesTest : public QObject {
    Q_OBJECT

private slots:
    void findInBytes_data();
    void findInBytes();
    void spliceRanges_data();
    void spliceRanges();

    void findNextWalksThroughMatches_data();
    void findNextWalksThroughMatches();
    void changedOptionSearchesFromSelectionStartAgain();
    void notFoundChangesNothingElse();

    void replaceBeforeFindOnlySearches();
    void replaceThenFindsTheNext_data();
    void replaceThenFindsTheNext();
    void replaceNeedsTheMatchStillSelected();
    void readOnlyTargetOnlySearches();

    void replaceAll_data();
    void replaceAll();
    void replaceAllStartsWithTheMatchJustFound();

    void stateForgetsResultOnEveryChange_data();
    void stateForgetsResultOnEveryChange();
    void stateKeepsTextsToCapacity();
    void dialogStartSearchesDown();
};

// The order of from and to gives the direction: from below to searches forward, from above to
// searches backward. TextRange() as the expected value stands for no match.
void FindRulesTest::findInBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("what");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<int>("flags");
    QTest::addColumn<TextRange>("expected");

    const int cs = SearchTarget::kMatchCase;
    const int word = SearchTarget::kWholeWord;
    QTest::newRow("forward finds the first")
        << QByteArray("xabxab") << QByteArray("ab") << 0LL << 6LL << cs << range(1, 3);
    QTest::newRow("forward starts at from")
        << QByteArray("xabxab") << QByteArray("ab") << 2LL << 6LL << cs << range(4, 6);
    // The second "ab" starts at 4. With to at 4 that start is just outside; with to at 5, in the
    // next row, it counts although the match ends at 6.
    QTest::newRow("forward match must start before to")
        << QByteArray("xabxab") << QByteArray("ab") << 2LL << 4LL << cs << TextRange();
    QTest::newRow("forward match may run past to")
        << QByteArray("xabxab") << QByteArray("ab") << 2LL << 5LL << cs << range(4, 6);
    QTest::newRow("backward finds the last wholly before from")
        << QByteArray("abxabx") << QByteArray("ab") << 5LL << 0LL << cs << range(3, 5);
    // The match at 3 to 5 ends beyond 4, so it does not lie wholly before the starting point, and
    // the one at 0 to 2 is taken.
    QTest::newRow("backward skips a match running past from")
        << QByteArray("abxabx") << QByteArray("ab") << 4LL << 0LL << cs << range(0, 2);
    QTest::newRow("backward from a match's start finds the one before")
        << QByteArray("abxabx") << QByteArray("ab") << 3LL << 0LL << cs << range(0, 2);
    // Here to is the lowest start allowed. The match at 0 lies before the starting point but
    // begins below 1.
    QTest::newRow("backward stops at to")
        << QByteArray("abxabx") << QByteArray("ab") << 3LL << 1LL << cs << TextRange();
    QTest::newRow("case-blind folds ASCII letters")
        << QByteArray("xxLDAx") << QByteArray("lda") << 0LL << 6LL << 0 << range(2, 5);
    QTest::newRow("match case keeps them apart")
        << QByteArray("xxLDAx") << QByteArray("lda") << 0LL << 6LL << cs << TextRange();
    // The bytes 0x89 and 0xA9 differ by 0x20, just as an ASCII capital and its small letter do.
    // Folding them as well would give a false match at 0 instead of 3.
    QTest::newRow("case-blind leaves bytes above 0x7F exact")
        << QByteArray("\xc3\x89t\xc3\xa9") << QByteArray("\xc3\xa9") << 0LL << 5LL << 0
        << range(3, 5);
    // The lengths are passed because the data contains a zero byte, at which a QByteArray made
    // from a plain C string would end.
    QTest::newRow("every byte value can be looked for")
        << QByteArray("a\0\xff\r\n", 5) << QByteArray("\0\xff", 2) << 0LL << 5LL << cs
        << range(1, 3);
    // At 0 the "lda" is followed by another word character, b, so it is no whole word; the one at
    // 5 ends with the text, which counts as a border.
    QTest::newRow("whole word passes over a word's inside")
        << QByteArray("ldab lda") << QByteArray("lda") << 0LL << 8LL << word << range(5, 8);
    QTest::newRow("whole word takes punctuation as a border")
        << QByteArray("x=lda,y") << QByteArray("lda") << 0LL << 7LL << word << range(2, 5);
    // The "lda" at 1 follows the byte 0xE9. As that counts as part of a word there is no border
    // before it, and the match is the one at 5.
    QTest::newRow("whole word: bytes from 0x80 are word characters")
        << QByteArray("\xe9lda lda") << QByteArray("lda") << 0LL << 8LL << word << range(5, 8);
    // The commas at 1 and 2 touch each other and so have no border between them. Only the one at
    // 4, between b and c, stands alone.
    QTest::newRow("whole word may be punctuation")
        << QByteArray("a,,b,c") << QByteArray(",") << 0LL << 6LL << word << range(4, 5);
    QTest::newRow("whole word never starts with a blank")
        << QByteArray("a b") << QByteArray(" b") << 0LL << 3LL << word << TextRange();
    QTest::newRow("whole word backward")
        << QByteArray("lda ldab") << QByteArray("lda") << 8LL << 0LL << word << range(0, 3);
    // -5 is taken as 0 and 99 as the length, 3, so limits beyond the text neither fail nor hide a
    // match.
    QTest::newRow("positions outside are brought inside")
        << QByteArray("abc") << QByteArray("c") << -5LL << 99LL << cs << range(2, 3);
    QTest::newRow("empty pattern matches nothing")
        << QByteArray("abc") << QByteArray() << 0LL << 3LL << cs << TextRange();
    QTest::newRow("pattern longer than the text")
        << QByteArray("ab") << QByteArray("abc") << 0LL << 2LL << 0 << TextRange();
}

void FindRulesTest::findInBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, what);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(int, flags);
    QFETCH(TextRange, expected);
    // Inside the class the plain name means the test slot, so the function under test has to be
    // called with the leading colons. The same holds for spliceRanges and replaceAll.
    const TextRange found = ::findInBytes(text, what, from, to, flags);
    QCOMPARE(found.start, expected.start);
    // Without a match only the start is compared; the end of an invalid range is not part of what
    // is tested.
    if (expected.isValid())
        QCOMPARE(found.end, expected.end);
}

void FindRulesTest::spliceRanges_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("textStart");
    QTest::addColumn<QList<TextRange>>("ranges");
    QTest::addColumn<QByteArray>("with");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("none") << QByteArray("abc") << 0LL << QList<TextRange>{} << QByteArray("x")
                          << QByteArray("abc");
    // 0 to 2 and 3 to 5 of "abcab" are replaced and the c between them is copied. The second range
    // still counts in the old text, although the first replacement has made the result longer.
    QTest::newRow("at both ends, longer")
        << QByteArray("abcab") << 0LL << QList<TextRange>{range(0, 2), range(3, 5)}
        << QByteArray("xyz") << QByteArray("xyzcxyz");
    QTest::newRow("adjacent, removed")
        << QByteArray("aab") << 0LL << QList<TextRange>{range(0, 1), range(1, 2)} << QByteArray()
        << QByteArray("b");
    // The ranges are document positions, while text is only a piece that begins at 10. So 11 to 13
    // means the bytes 1 to 3 of the piece, its "ab".
    QTest::newRow("a piece further into the document")
        << QByteArray("-ab-") << 10LL << QList<TextRange>{range(11, 13)} << QByteArray("Q")
        << QByteArray("-Q-");
}

void FindRulesTest::spliceRanges()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, textStart);
    QFETCH(QList<TextRange>, ranges);
    QFETCH(QByteArray, with);
    QFETCH(QByteArray, expected);
    QCOMPARE(::spliceRanges(text, textStart, ranges, with), expected);
}

// The column starts lists where each further call of findNext has to land. The final -1 shows that
// the search ends at the edge of the text and does not begin again at the other side.
void FindRulesTest::findNextWalksThroughMatches_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<qint64>("selection");
    QTest::addColumn<QList<qint64>>("starts");

    // "ab ab ab" with matches at 0, 3 and 6.
    QTest::newRow("down passes over the match it selected")
        << true << QByteArray("ab") << 0LL << QList<qint64>{0, 3, 6, -1};
    QTest::newRow("down from the middle")
        << true << QByteArray("ab") << 4LL << QList<qint64>{6, -1};
    // The occurrences are 1 to 4 and 4 to 7, with no gap between them. The second is found only if
    // the next search begins no later than the end of the first.
    QTest::newRow("down finds overlapping matches one further on")
        << true << QByteArray("b a") << 0LL << QList<qint64>{1, 4, -1};
    QTest::newRow("up from the end")
        << false << QByteArray("ab") << 8LL << QList<qint64>{6, 3, 0, -1};
    // The match at 6 ends at 8, beyond the starting point 7, so the first one wholly before it is
    // at 3.
    QTest::newRow("up from inside a match passes over it")
        << false << QByteArray("ab") << 7LL << QList<qint64>{3, 0, -1};
}

void FindRulesTest::findNextWalksThroughMatches()
{
    QFETCH(bool, down);
    QFETCH(QByteArray, find);
    QFETCH(qint64, selection);
    QFETCH(QList<qint64>, starts);

    SearchState state;
    state.setFindText(QString::fromLatin1(find));
    state.setSearchesDown(down);
    BufferTarget target("ab ab ab");
    // An empty selection serves as the cursor from which the first search starts.
    target.select(selection, selection);
    for (qint64 expected : starts) {
        const TextRange found = findNext(state, target);
        QCOMPARE(found.start, expected);
        QCOMPARE(state.lastResult().start, expected);
        // Skipped for the closing -1, since a failed search leaves the selection on the last
        // match.
        if (expected >= 0)
            QCOMPARE(target.selectionStart(), expected);
    }
    QVERIFY(target.undoSteps.isEmpty());
}

// A selected match is passed over only while it is known as the last result. Changing an option
// forgets that result, so the next search starts at the selection's start, 0, finds the same
// place, and only the call after it moves on to 3.
void FindRulesTest::changedOptionSearchesFromSelectionStartAgain()
{
    SearchState state;
    state.setFindText("ab");
    state.setSearchesDown(true);
    BufferTarget target("ab ab");
    QCOMPARE(findNext(state, target).start, 0);
    state.setMatchCase(true);
    // The selected match is found again rather than passed over.
    QCOMPARE(findNext(state, target).start, 0);
    QCOMPARE(findNext(state, target).start, 3);
}

// A selection that is no match, 1 to 4, must come through a failed search with both ends
// unchanged.
void FindRulesTest::notFoundChangesNothingElse()
{
    SearchState state;
    state.setFindText("zz");
    state.setSearchesDown(true);
    BufferTarget target("ab ab");
    target.select(1, 4);
    QVERIFY(!findNext(state, target).isValid());
    QCOMPARE(target.selectionStart(), 1);
    QCOMPARE(target.selectionEnd(), 4);
    QVERIFY(!state.lastResult().isValid());
}

void FindRulesTest::replaceBeforeFindOnlySearches()
{
    SearchState state;
    state.setFindText("ab");
    state.setReplaceText("X");
    state.startDialog();
    BufferTarget target("ab ab");
    // Selected by hand, so not the result of a search.
    target.select(0, 2);
    // The selected text equals the find text but is not the last result, so this call only finds
    // it, at 0, and replaces nothing.
    QCOMPARE(replaceAndFindNext(state, target).start, 0);
    QCOMPARE(target.text, QByteArray("ab ab"));
    QVERIFY(target.undoSteps.isEmpty());
    QCOMPARE(target.selectionEnd(), 2);
}

void FindRulesTest::replaceThenFindsTheNext_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<QByteArray>("with");
    QTest::addColumn<bool>("down");
    QTest::addColumn<qint64>("selection");
    QTest::addColumn<QByteArray>("expectedText");
    QTest::addColumn<qint64>("expectedNext");

    QTest::newRow("plain") << QByteArray("ab ab") << QByteArray("ab") << QByteArray("X") << true
                           << 0LL << QByteArray("X ab") << 2LL;
    // After the replacement the text is "ba a". The search goes on behind the inserted two bytes
    // and finds the a at 3, not the one at 1 that came with the replacement.
    QTest::newRow("replace text holding the find text is not searched")
        << QByteArray("a a") << QByteArray("a") << QByteArray("ba") << true << 0LL
        << QByteArray("ba a") << 3LL;
    // Removing the first a moves the second one to 0, exactly where the search goes on. Moving one
    // position further, as after an ordinary match, would miss it.
    QTest::newRow("a match right after a removed one is not passed over")
        << QByteArray("aa") << QByteArray("a") << QByteArray() << true << 0LL << QByteArray("a")
        << 0LL;
    // The match at 3 to 5 becomes "abab". Going on upward from before 3 finds the one at 0 and
    // neither of the two just inserted.
    QTest::newRow("up goes on before the inserted text")
        << QByteArray("ab ab") << QByteArray("ab") << QByteArray("abab") << false << 5LL
        << QByteArray("ab abab") << 0LL;
    // Nothing follows, so next is invalid, and instead of a match the inserted "CD" at 2 to 4
    // stays selected.
    QTest::newRow("the last one leaves the inserted text selected")
        << QByteArray("x ab") << QByteArray("ab") << QByteArray("CD") << true << 0LL
        << QByteArray("x CD") << -1LL;
}

void FindRulesTest::replaceThenFindsTheNext()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, find);
    QFETCH(QByteArray, with);
    QFETCH(bool, down);
    QFETCH(qint64, selection);
    QFETCH(QByteArray, expectedText);
    QFETCH(qint64, expectedNext);

    SearchState state;
    state.setFindText(QString::fromLatin1(find));
    state.setReplaceText(QString::fromLatin1(with));
    state.setSearchesDown(down);
    BufferTarget target(text);
    target.select(selection, selection);
    // replaceAndFindNext replaces only a match found by a search, so one has to be found first.
    const TextRange first = findNext(state, target);
    QVERIFY(first.isValid());
    const TextRange next = replaceAndFindNext(state, target);
    QCOMPARE(target.text, expectedText);
    QCOMPARE(target.undoSteps.size(), 1);
    QCOMPARE(next.start, expectedNext);
    if (expectedNext < 0) {
        // The inserted text begins where the match began, whatever its length, so first.start is
        // still right after the edit.
        QCOMPARE(target.selectionStart(), first.start);
        QCOMPARE(target.selectionEnd(), first.start + with.size());
    }
}

void FindRulesTest::replaceNeedsTheMatchStillSelected()
{
    SearchState state;
    state.setFindText("ab");
    state.setReplaceText("X");
    state.setSearchesDown(true);
    BufferTarget target("ab cd ab");
    QCOMPARE(findNext(state, target).start, 0);
    // Something else came to be selected, say in another window.
    target.select(3, 5);
    // The last result is 0 to 2 but 3 to 5 is selected, so nothing is replaced. The search goes on
    // from the selection and finds the match at 6.
    replaceAndFindNext(state, target);
    QCOMPARE(target.text, QByteArray("ab cd ab"));
    // Starts with the match at 6 that the call before it selected. The count of 1 shows that the
    // occurrence at 0, before the starting point, is left alone.
    QCOMPARE(::replaceAll(state, target), 1);
    QCOMPARE(target.text, QByteArray("ab cd X"));
}

void FindRulesTest::readOnlyTargetOnlySearches()
{
    SearchState state;
    state.setFindText("ab");
    state.setReplaceText("X");
    state.setSearchesDown(true);
    BufferTarget target("ab ab");
    target.readOnly = true;
    QCOMPARE(findNext(state, target).start, 0);
    // On a read-only target the call still moves on from the match at 0 to the one at 3; only the
    // replacement is left out.
    QCOMPARE(replaceAndFindNext(state, target).start, 3);
    QCOMPARE(::replaceAll(state, target), 0);
    QCOMPARE(target.text, QByteArray("ab ab"));
    QVERIFY(target.undoSteps.isEmpty());
}

// Replacing starts at the selection and goes on to the end of the text or, without kDown, to its
// beginning. The expected selection is the text inserted last, in positions of the new text.
void FindRulesTest::replaceAll_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<QByteArray>("with");
    QTest::addColumn<int>("flags");
    QTest::addColumn<qint64>("selection");
    QTest::addColumn<QByteArray>("expectedText");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<TextRange>("expectedSelection");

    const int down = SearchState::kDown;
    const int cs = SearchState::kMatchCase;
    // Inserted text is not searched again, or "aa" for "a" would never come to an end. The three
    // replacements lie at 0, 3 and 6 of the result, so the last is selected at 6 to 8.
    QTest::newRow("replace text holding the find text ends")
        << QByteArray("a-a-a") << QByteArray("a") << QByteArray("aa") << down << 0LL
        << QByteArray("aa-aa-aa") << 3 << range(6, 8);
    QTest::newRow("find text nowhere changes nothing")
        << QByteArray("abc") << QByteArray("x") << QByteArray("y") << down << 1LL
        << QByteArray("abc") << 0 << range(1, 1);
    QTest::newRow("down from the selection on")
        << QByteArray("ab ab ab") << QByteArray("ab") << QByteArray("X") << down << 1LL
        << QByteArray("ab X X") << 2 << range(5, 6);
    // Upward from 5, the match at 3 to 5 comes first and the one at 0 last. The selection
    // therefore ends on the first piece of the text, 0 to 3, and the "ab" at 6 stays.
    QTest::newRow("up from the selection back")
        << QByteArray("ab ab ab") << QByteArray("ab") << QByteArray("XYZ") << 0 << 5LL
        << QByteArray("XYZ XYZ ab") << 2 << range(0, 3);
    // The last insertion is empty, which leaves an empty selection at 3, where the last comma was.
    QTest::newRow("removing") << QByteArray("a,b,c,") << QByteArray(",") << QByteArray() << down
                              << 0LL << QByteArray("abc") << 3 << range(3, 3);
    // The matches taken are 0 to 2 and 2 to 4. The search goes on after each match, so the
    // overlapping one at 1 does not count and a single a remains.
    QTest::newRow("overlapping occurrences, left to right")
        << QByteArray("aaaaa") << QByteArray("aa") << QByteArray("b") << down << 0LL
        << QByteArray("bba") << 2 << range(1, 2);
    QTest::newRow("match case") << QByteArray("Ab ab AB") << QByteArray("ab") << QByteArray("x")
                                << (down | cs) << 0LL << QByteArray("Ab x AB") << 1 << range(3, 4);
    QTest::newRow("case-blind") << QByteArray("Ab ab AB") << QByteArray("ab") << QByteArray("x")
                                << down << 0LL << QByteArray("x x x") << 3 << range(4, 5);
    QTest::newRow("whole words only") << QByteArray("lda ldab lda") << QByteArray("lda")
                                      << QByteArray("ldb") << (down | SearchState::kWholeWord)
                                      << 0LL << QByteArray("ldb ldab ldb") << 2 << range(9, 12);
}

void FindRulesTest::replaceAll()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, find);
    QFETCH(QByteArray, with);
    QFETCH(int, flags);
    QFETCH(qint64, selection);
    QFETCH(QByteArray, expectedText);
    QFETCH(int, expectedCount);
    QFETCH(TextRange, expectedSelection);

    SearchState state;
    state.setFindText(QString::fromLatin1(find));
    state.setReplaceText(QString::fromLatin1(with));
    state.setSearchesDown(flags & SearchState::kDown);
    state.setMatchCase(flags & SearchState::kMatchCase);
    state.setWholeWord(flags & SearchState::kWholeWord);
    BufferTarget target(text);
    target.select(selection, selection);

    QCOMPARE(::replaceAll(state, target), expectedCount);
    QCOMPARE(target.text, expectedText);
    // All of them together are one undo step; none at all is no step.
    QCOMPARE(target.undoSteps.size(), expectedCount > 0 ? 1 : 0);
    if (expectedCount > 0)
        QCOMPARE(target.undoSteps.constFirst(), text);
    QCOMPARE(target.selectionStart(), expectedSelection.start);
    QCOMPARE(target.selectionEnd(), expectedSelection.end);
    // The last result is forgotten even though the inserted text is selected; a following replace
    // would otherwise take that text for a match.
    QVERIFY(!state.lastResult().isValid());
}

void FindRulesTest::replaceAllStartsWithTheMatchJustFound()
{
    SearchState state;
    state.setFindText("ab");
    state.setReplaceText("X");
    state.setSearchesDown(true);
    BufferTarget target("ab ab ab");
    findNext(state, target);
    // The second search moves to the match at 3, so replacing begins there and the occurrence at 0
    // is kept.
    findNext(state, target);
    QCOMPARE(target.selectionStart(), 3);
    const int searchesBefore = target.searches;
    QCOMPARE(::replaceAll(state, target), 2);
    QCOMPARE(target.text, QByteArray("ab X X"));
    // The match just found was taken as it is: one search for the next, one finding none.
    QCOMPARE(target.searches - searchesBefore, 2);
}

void FindRulesTest::stateForgetsResultOnEveryChange_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("direction") << 0;
    QTest::newRow("match case") << 1;
    QTest::newRow("whole word") << 2;
    QTest::newRow("find text") << 3;
    QTest::newRow("replace text") << 4;
    // Setting an option to the value it already has still forgets the result, but gives no signal.
    QTest::newRow("option set to what it was") << 5;
}

void FindRulesTest::stateForgetsResultOnEveryChange()
{
    QFETCH(int, change);
    SearchState state;
    state.setSearchesDown(true);
    // Has to come after the direction is set, because that setter would forget the result again
    // and the test would prove nothing.
    state.setLastResult(range(4, 6));
    // Created after the preparations, so that it counts only the signal from the change under
    // test.
    QSignalSpy changed(&state, &SearchState::optionsChanged);
    switch (change) {
    case 0: state.setSearchesDown(false); break;
    case 1: state.setMatchCase(true); break;
    case 2: state.setWholeWord(true); break;
    case 3: state.setFindText("x"); break;
    case 4: state.setReplaceText("y"); break;
    case 5: state.setSearchesDown(true); break;
    }
    QVERIFY(!state.lastResult().isValid());
    QCOMPARE(changed.size(), change == 5 ? 0 : 1);
}

void FindRulesTest::stateKeepsTextsToCapacity()
{
    SearchState state;
    const QString long_(600, QLatin1Char('k'));
    state.setFindText(long_);
    state.setReplaceText(long_);
    QCOMPARE(state.findText().size(), SearchState::kTextCapacity);
    QCOMPARE(state.replaceText().size(), SearchState::kTextCapacity);
    // Documents show one character per byte: that is the byte searched for.
    state.setFindText(QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    // The three characters become three bytes. Their UTF-8 form would have five and would not
    // match a document holding one byte per character.
    QCOMPARE(state.findBytes(), QByteArray("\xe9t\xe9"));
    state.setReplaceText(QString::fromLatin1("\xff"));
    QCOMPARE(state.replaceBytes(), QByteArray("\xff"));
}

// Starting the dialog turns the direction to down and forgets the last result, but keeps the other
// options, here match case.
void FindRulesTest::dialogStartSearchesDown()
{
    SearchState state;
    state.setMatchCase(true);
    state.setSearchesDown(false);
    state.setLastResult(range(0, 1));
    state.startDialog();
    QCOMPARE(state.flags(), SearchState::kDown | SearchState::kMatchCase);
    QVERIFY(!state.lastResult().isValid());
}

QTEST_GUILESS_MAIN(FindRulesTest)
#include "test_findrules.moc"
