/*
 * Checks the arithmetic of a print layout, the wrapping of text into lines and the drawing of
 * pages, all without a printer. The layout and wrapping tests compare returned numbers and line
 * lists. The page tests hand printText a RecordingSurface, which logs the calls in order and keeps
 * the text runs page by page. That surface and smallLayout agree on 10 units a character and tab
 * stops 40 apart, so the expected positions can be worked out by hand; a change to one needs the
 * same change in the other.
 */
#include <QtTest>
#include <core/printing/printlayout.h>
#include <core/printing/printsurface.h>
#include <core/printing/printtext.h>
#include <core/printing/printwrap.h>

namespace {

// A surface whose characters are all 10 units wide; it records every call.
class RecordingSurface : public PrintSurface {
public:
    // What beginDocument answers; a test sets it to false before printText to play a job that
    // cannot start.
    bool canStart = true;
    // textWidth adds no entry, so measuring does not disturb the expected sequences.
    QStringList calls;
    // One list per beginPage, so a page without text still counts, as an empty list.
    QList<QList<TextRun>> pages;

    bool beginDocument(const QString& name) override
    {
        calls << "begin " + name;
        return canStart;
    }
    void beginPage() override
    {
        calls << "page";
        pages.append(QList<TextRun>());
    }
    int textWidth(const QByteArray& text) const override { return int(text.size()) * 10; }
    void drawText(int x, int top, const QByteArray& text) override
    {
        calls << QStringLiteral("draw %1,%2 %3").arg(x).arg(top).arg(QString::fromLatin1(text));
        // Needs a page begun before it, since last() must not be called on an empty list. The top
        // is kept in calls alone.
        pages.last().append({x, text});
    }
    void endPage() override { calls << "end page"; }
    void endDocument() override { calls << "end"; }
};

// Fills the fields by hand, so the page tests do not hang on computePrintLayout. Text may reach
// from originX to originX + columns * 10.
PrintLayout smallLayout(int linesPerPage, int columns)
{
    PrintLayout l;
    l.originX = 7;
    l.originY = 3;
    l.lineHeight = 12;
    l.linesPerPage = linesPerPage;
    l.columns = columns;
    l.charWidth = 10; // as the surface draws them
    l.tabInterval = 40;
    return l;
}

} // namespace

class PrintPaginationTest : public QObject {
    Q_OBJECT
private slots:
    void derivedValuesFollowThePrinter()
    {
        // Letter paper at 600 pixels per inch with a quarter inch unprintable all round.
        PrinterMetrics printer;
        printer.dpiX = printer.dpiY = 600;
        printer.offsetX = printer.offsetY = 150;
        printer.physicalWidth = 5100;
        printer.physicalHeight = 6600;
        printer.printableWidth = 4800;
        printer.printableHeight = 6300;
        // Left, top, right and bottom in thousandths of an inch: at 600 dpi 1000 becomes 600
        // pixels and 750 becomes 450.
        const PageMargins margins{1000, 500, 750, 1250};
        const PrintLayout l = computePrintLayout(printer, margins, {100, 50}, 8);

        QCOMPARE(l.marginLeft, 600);
        QCOMPARE(l.marginTop, 300);
        QCOMPARE(l.marginRight, 450);
        QCOMPARE(l.marginBottom, 750);
        // Origins count from the printable area, so the unprintable strip comes off: 600 - 150 =
        // 450 across, 300 - 150 = 150 down.
        QCOMPARE(l.originX, 450);
        QCOMPARE(l.originY, 150);
        // The strip on the right is 5100 - 4800 - 150 = 150, which leaves 450 - 150 = 300 to keep
        // free; below it is 750 - 150 = 600.
        QCOMPARE(l.extraRight, 300);
        QCOMPARE(l.extraBottom, 600);
        // 4800 - 450 - 300 across and 6300 - 150 - 600 down.
        QCOMPARE(l.textWidth, 4050);
        QCOMPARE(l.textHeight, 5550);
        // Parts of a line are dropped: 5550 / 100 gives 55. The 81 columns are 4050 / 50, and a
        // tab is 8 characters of 50.
        QCOMPARE(l.linesPerPage, 55);
        QCOMPARE(l.columns, 81);
        QCOMPARE(l.tabInterval, 400);
    }

    void degenerateLayouts_data()
    {
        QTest::addColumn<int>("printableWidth");
        QTest::addColumn<int>("averageCharWidth");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("linesPerPage");
        QTest::newRow("wide paper is held to 512 columns") << 100000 << 10 << 10 << 512 << 100;
        QTest::newRow("no room for a column still prints one") << 5 << 10 << 10 << 1 << 100;
        // Zero sizes give what a size of 1 would: 1000 columns, held to 512, and 1000 lines, which
        // have no such bound here.
        QTest::newRow("a font of no size divides by nothing") << 1000 << 0 << 0 << 512 << 1000;
        QTest::newRow("no room for a line still prints one") << 1000 << 10 << 5000 << 100 << 1;
    }
    void degenerateLayouts()
    {
        QFETCH(int, printableWidth);
        QFETCH(int, averageCharWidth);
        QFETCH(int, fontHeight);
        PrinterMetrics printer;
        printer.dpiX = printer.dpiY = 100;
        printer.physicalWidth = printer.printableWidth = printableWidth;
        printer.physicalHeight = printer.printableHeight = 1000;
        const PrintLayout l = computePrintLayout(printer, {}, {fontHeight, averageCharWidth}, 8);
        // QTEST compares with the data column of that name, so the expected value needs no QFETCH.
        QTEST(l.columns, "columns");
        QTEST(l.linesPerPage, "linesPerPage");
    }

    void multiplyThenDivideRounds_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("result");
        // 6000 / 72 is 83.33, so the fraction is dropped.
        QTest::newRow("10 points at 600 dpi") << 10 << 600 << 72 << 83;
        QTest::newRow("10 points at 96 dpi rounds up") << 10 << 96 << 72 << 13;
        QTest::newRow("halves away from zero") << -3 << 1 << 2 << -2;
        // The product is 4,000,000,000,000, far past 32 bits, so it must be formed in a wider type
        // before the division.
        QTest::newRow("no overflow on the way") << 2000000 << 2000000 << 4000000 << 1000000;
        QTest::newRow("nothing to divide by") << 5 << 5 << 0 << 0;
    }
    void multiplyThenDivideRounds()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QTEST(mulDiv(a, b, c), "result");
    }

    void wrapping_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("empty text has no lines") << QByteArray() << 4 << L{};
        QTest::newRow("CR LF ends lines") << QByteArray("ab\r\ncd\r\n") << 4 << L{"ab", "cd"};
        QTest::newRow("last line without a line end")
            << QByteArray("ab\r\ncd") << 4 << L{"ab", "cd"};
        QTest::newRow("LF alone ends lines") << QByteArray("ab\ncd\n") << 4 << L{"ab", "cd"};
        QTest::newRow("CR alone ends lines") << QByteArray("ab\rcd") << 4 << L{"ab", "cd"};
        QTest::newRow("empty lines count") << QByteArray("\r\n\r\nx") << 4 << L{"", "", "x"};
        QTest::newRow("a long line continues")
            << QByteArray("abcdefghij\r\n") << 4 << L{"abcd", "efgh", "ij"};
        // A new line starts when a further character needs it, not when the fourth column fills.
        QTest::newRow("a line of exactly the columns adds no empty line")
            << QByteArray("abcd\r\nef") << 4 << L{"abcd", "ef"};
        QTest::newRow("a tab counts one column")
            << QByteArray("\ta\tb\tc") << 4 << L{"\ta\tb", "\tc"};
    }
    void wrapping()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, columns);
        QTEST(wrapForPrinting(text, columns), "lines");
    }

    void wrappingAsDrawn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        // Characters 10 units wide, tab stops every 40.
        QTest::newRow("tabs take the room they are drawn in")
            << QByteArray("\t\tabcdef") << 10 << L{"\t\tab", "cdef"};
        QTest::newRow("without tabs, columns are bytes")
            << QByteArray("abcdefghij") << 4 << L{"abcd", "efgh", "ij"};
        QTest::newRow("a line ending on the edge adds no empty line")
            << QByteArray("\tabcdef\r\nx") << 10 << L{"\tabcdef", "x"};
        // Nine characters end at 90 and the tab would run to 120, past 100, so the tab itself
        // moves down.
        QTest::newRow("a tab past the edge starts the next line")
            << QByteArray("abcdefghi\tx") << 10 << L{"abcdefghi", "\tx"};
        // The line is 20 wide and the tab 40. It has to be placed somewhere, or wrapping would
        // never get past it.
        QTest::newRow("a tab wider than a line has one of its own")
            << QByteArray("\ta") << 2 << L{"\t", "a"};
    }
    void wrappingAsDrawn()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, columns);
        QTEST(wrapForPrinting(text, columns, 10, 40), "lines");
    }

    void pageCounts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("linesDrawn");
        QTest::newRow("an empty document prints one empty page")
            << QByteArray() << 1 << QList<int>{0};
        QTest::newRow("exactly a page of lines")
            << QByteArray("1\r\n2\r\n3\r\n") << 1 << QList<int>{3};
        QTest::newRow("one more line makes two pages")
            << QByteArray("1\r\n2\r\n3\r\n4\r\n") << 2 << QList<int>{3, 1};
        QTest::newRow("a last line without a line break prints")
            << QByteArray("1\r\n2\r\n3\r\n4") << 2 << QList<int>{3, 1};
        // Four columns give "1234", "5678" and "9", which just fill the page of three lines.
        QTest::newRow("wrapped lines take their own rows")
            << QByteArray("123456789\r\n") << 1 << QList<int>{3};
    }
    void pageCounts()
    {
        QFETCH(QByteArray, text);
        RecordingSurface surface;
        const PrintRun run = printText(text, smallLayout(3, 4), surface);
        QVERIFY(run.started);
        QTEST(run.pages, "pages");
        QTEST(run.linesDrawn, "linesDrawn");
        QCOMPARE(surface.pages.size(), qsizetype(run.pages));
        QCOMPARE(surface.calls.first(), QStringLiteral("begin Zephra IDE"));
        QCOMPARE(surface.calls.last(), QStringLiteral("end"));
    }

    void linesAreDrawnFromTheOriginWithTabsExpanded()
    {
        RecordingSurface surface;
        printText("ab\tc\r\n\td\r\nabcd\tx", smallLayout(10, 9), surface);
        // Tab stops every 40 units: "ab" ends at 20, so "c" starts at 40; a
        // leading tab moves to 40; a tab right on a stop moves to the next one.
        QCOMPARE(surface.calls.mid(1, 6),
            (QStringList{"page", "draw 7,3 ab", "draw 47,3 c", "draw 47,15 d", "draw 7,27 abcd",
                "draw 87,27 x"}));
    }

    // Tab-laid source: what the tabs push along still ends inside the margins.
    void noTextIsDrawnPastTheRightMargin()
    {
        RecordingSurface surface;
        const PrintLayout layout = smallLayout(10, 12);
        printText("START\tLDX\t#SCREEN\t; fill\r\n\t\t\tnested deep\r\n", layout, surface);
        QString text;
        // value(0) gives an empty list if no page was begun, so the text comparison below fails
        // instead of the test crashing.
        for (const TextRun& run : surface.pages.value(0)) {
            QVERIFY2(run.x + surface.textWidth(run.text) <= layout.originX + 12 * 10,
                qPrintable(QString::fromLatin1(run.text)));
            text += QString::fromLatin1(run.text);
        }
        // Tabs are not drawn but the space is, so this run of text shows that wrapping lost and
        // doubled nothing.
        QCOMPARE(text, QStringLiteral("STARTLDX#SCREEN; fillnested deep"));
    }

    void aJobThatCannotStartDrawsNothing()
    {
        RecordingSurface surface;
        surface.canStart = false;
        const PrintRun run = printText("text\r\n", smallLayout(3, 4), surface);
        QVERIFY(!run.started);
        QCOMPARE(surface.calls, QStringList{"begin Zephra IDE"});
    }
};

QTEST_APPLESS_MAIN(PrintPaginationTest)
#include "test_printpagination.moc"
