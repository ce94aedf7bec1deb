/*
 * Checks block folding in source text: whether a line begins with a given pattern, which lines a
 * fold hides, how starts pair with ends, and whether a line lies inside a block. The text comes
 * from an in-memory LineSource, and a short table describes the blocks, which the tests name by
 * index. BlockMatcher is built over both, together with the comment characters. Where a slot has a
 * partner ending in _data, Qt Test fills that table first and then runs the slot once for each
 * row.
 */
#include <QtTest>
#include <core/editors/blockmatcher.h>
#include <core/editors/linesource.h>

namespace {

// A text given line by line.
class Lines : public LineSource {
public:
    explicit Lines(QByteArrayList lines) : m_lines(std::move(lines)) { }
    int lineCount() const override { return int(m_lines.size()); }
    const QByteArray& lineHead(int line) const override { return m_lines.at(line); }

private:
    QByteArrayList m_lines;
};

// The values are indexes into kBlocks and reach BlockMatcher as plain ints, so a definition added
// or moved there has to be added or moved here at the same place.
enum Definition { kIf, kMacro, kIfFi };

// The first and third starts differ only in letter case, which matching ignores, so both open the
// same lines and differ in their ends. In the second, the "$" takes the place of a name before the
// keyword: "Main MACRO x" opens a block, a bare "macro" does not.
const QList<BlockDefinition> kBlocks = {
    {.start = "if", .end = "endif", .further1 = "else"},
    {.start = "$ macro",
        .end = "endm",
        .flags = BlockDefinition::kNoNesting | BlockDefinition::kEndLineFolds},
    {.start = "IF", .end = "fi"},
};

// Each character alone starts a comment, so a word behind "*" or ";" does not count.
const QByteArray kComments = "*;";

} // namespace

class BlockMatcherTest : public QObject {
    Q_OBJECT
private slots:
    void lineBeginsWithPattern_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<bool>("begins");
        QTest::newRow("first word after blanks")
            << QByteArray("\t  if a") << QByteArray("if") << true;
        QTest::newRow("letter case ignored") << QByteArray("IF a") << QByteArray("if") << true;
        QTest::newRow("a longer word is another word")
            << QByteArray("ifdef a") << QByteArray("if") << false;
        QTest::newRow("the word alone on its line") << QByteArray("if") << QByteArray("if") << true;
        QTest::newRow("commented out") << QByteArray("; if a") << QByteArray("if") << false;
        QTest::newRow("comment right before") << QByteArray("*if") << QByteArray("if") << false;
        QTest::newRow("not the first word") << QByteArray("lda if") << QByteArray("if") << false;
        QTest::newRow("name then keyword")
            << QByteArray("Main\tMACRO x") << QByteArray("$ macro") << true;
        QTest::newRow("keyword without its name")
            << QByteArray("  macro") << QByteArray("$ macro") << false;
        QTest::newRow("keyword commented out after the name")
            << QByteArray("Main ;macro") << QByteArray("$ macro") << false;
        QTest::newRow("a pattern ending in punctuation needs no word end")
            << QByteArray(".if.x") << QByteArray(".if.") << true;
        QTest::newRow("blank line") << QByteArray("   ") << QByteArray("if") << false;
    }
    void lineBeginsWithPattern()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, pattern);
        QFETCH(bool, begins);
        QCOMPARE(lineBeginsWith(line, pattern, kComments), begins);
    }

    // What folding the block at line 0 hides.
    void linesToHide_data()
    {
        QTest::addColumn<QByteArrayList>("text");
        QTest::addColumn<int>("definition");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("else stays in view")
            << QByteArrayList{"if a", " x", "else", " y", "endif", "z"} << int(kIf)
            << QList<int>{1, 3};
        QTest::newRow("a nested block is hidden whole, its else too")
            << QByteArrayList{"if a", "if b", "else", "endif", "endif"} << int(kIf)
            << QList<int>{1, 2, 3};
        QTest::newRow("no end: nothing folds")
            << QByteArrayList{"if a", " x", "else"} << int(kIf) << QList<int>{};
        QTest::newRow("the end line folds with the block")
            << QByteArrayList{"M macro", " x", "endm", "after"} << int(kMacro) << QList<int>{1, 2};
        QTest::newRow("no nesting: the first end closes")
            << QByteArrayList{"M macro", "N macro", "endm", "endm"} << int(kMacro)
            << QList<int>{1, 2};
        QTest::newRow("a commented end does not close")
            << QByteArrayList{"if a", "; endif", "endif"} << int(kIf) << QList<int>{1};
    }
    void linesToHide()
    {
        QFETCH(QByteArrayList, text);
        QFETCH(int, definition);
        QFETCH(QList<int>, hidden);
        const Lines lines(text);
        const BlockMatcher matcher(lines, kBlocks, kComments);
        QVERIFY(matcher.lineOpensBlock(0, definition));
        QCOMPARE(matcher.linesToHide(0, definition), hidden);
    }

    // Fold All pairs every start with its end in one pass, inner blocks first.
    void blocksArePairedInOnePass()
    {
        const Lines lines({"if a", "if b", "else", "endif", "if c", "x"});
        const BlockMatcher matcher(lines, kBlocks, kComments);
        QSet<int> unmatched;
        const QList<BlockMatcher::BlockSpan> spans = matcher.matchBlocks(kIf, &unmatched);
        QCOMPARE(spans.size(), 1);
        QCOMPARE(spans[0].start, 1);
        QCOMPARE(spans[0].end, 3);
        QCOMPARE(spans[0].visible, QList<int>{2});
        QCOMPARE(unmatched, (QSet<int>{0, 4}));
        QCOMPARE(matcher.linesOfSpan(spans[0], kIf), QList<int>{});
    }

    // A start the definition finds no end for is tried with the others that
    // share its start text, in order.
    void startsWithoutEndTryTheSameStart()
    {
        const Lines lines({"if a", " x", "fi"});
        const BlockMatcher matcher(lines, kBlocks, kComments);
        QCOMPARE(matcher.definitionsSharingStart(kIf), (QList<int>{kIf, kIfFi}));
        QCOMPARE(matcher.linesToHide(0, kIf), QList<int>{});
        QCOMPARE(matcher.linesToHide(0, kIfFi), QList<int>{1});
        QCOMPARE(matcher.firstBlockOpenedBy(0), int(kIf));
        QCOMPARE(matcher.firstBlockOpenedBy(1), -1);
    }

    void insideABlock_data()
    {
        QTest::addColumn<QByteArrayList>("text");
        QTest::addColumn<int>("definition");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("inside");
        const QByteArrayList ifs{"if a", " x", "if b", "endif", " y", "endif", "z"};
        QTest::newRow("in the body") << ifs << int(kIf) << 1 << true;
        QTest::newRow("after an inner block closed") << ifs << int(kIf) << 4 << true;
        QTest::newRow("after the block") << ifs << int(kIf) << 6 << false;
        QTest::newRow("the first line") << ifs << int(kIf) << 0 << false;
        const QByteArrayList macros{"M macro", "endm", "N macro", " x"};
        QTest::newRow("no nesting: after an end") << macros << int(kMacro) << 1 << true;
        QTest::newRow("no nesting: a later open start") << macros << int(kMacro) << 3 << true;
        QTest::newRow("no nesting: the end closes")
            << QByteArrayList{"M macro", "endm", " x"} << int(kMacro) << 2 << false;
    }
    void insideABlock()
    {
        QFETCH(QByteArrayList, text);
        QFETCH(int, definition);
        QFETCH(int, line);
        QFETCH(bool, inside);
        const Lines lines(text);
        QCOMPARE(BlockMatcher(lines, kBlocks, kComments).lineInsideBlock(line, definition), inside);
    }

    void furtherTextsOfAnyDefinition()
    {
        const Lines lines({"if a", "  ELSE", "elsewhere", "; else"});
        const BlockMatcher matcher(lines, kBlocks, kComments);
        QVERIFY(!matcher.lineIsFurtherText(0));
        QVERIFY(matcher.lineIsFurtherText(1));
        QVERIFY(!matcher.lineIsFurtherText(2));
        QVERIFY(!matcher.lineIsFurtherText(3));
    }
};

QTEST_MAIN(BlockMatcherTest)
#include "test_blockmatcher.moc"
