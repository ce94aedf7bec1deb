/*
 * Turns a document's text into draw calls. The wrapper cuts the text into lines, each line is
 * split into runs at its tabs, and the runs go to the surface page by page. Wrapping and drawing
 * use the same tab interval, so both work with the same stops.
 */
#include <core/printing/printsurface.h>
#include <core/printing/printtext.h>
#include <core/printing/printwrap.h>

int nextTabStop(int x, int interval)
{
    if (interval <= 0)
        return x + 1;
    // The division drops x to the stop at or before it, so a position already on a stop still
    // moves on: with interval 50, 49 gives 50 and 50 gives 100.
    return (x / interval + 1) * interval;
}

QList<TextRun> layOutTabbedLine(
    const QByteArray& line, int tabInterval, const PrintSurface& surface)
{
    QList<TextRun> runs;
    int x = 0;
    const QList<QByteArray> pieces = line.split('\t');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Each piece after the first follows exactly one tab; empty pieces from tabs in a row
        // still move x.
        if (i > 0)
            x = nextTabStop(x, tabInterval);
        if (pieces[i].isEmpty())
            continue;
        runs.append({x, pieces[i]});
        x += surface.textWidth(pieces[i]);
    }
    return runs;
}

PrintRun printText(const QByteArray& text, const PrintLayout& layout, PrintSurface& surface)
{
    PrintRun run;
    const QList<QByteArray> lines =
        wrapForPrinting(text, layout.columns, layout.charWidth, layout.tabInterval);
    run.lines = int(lines.size());
    run.pages = printPageCount(run.lines, layout.linesPerPage);
    // The counts are already set, so a job that fails to start still reports its lines and pages.
    if (!surface.beginDocument(QString::fromLatin1(kPrintDocumentName)))
        return run;
    run.started = true;
    for (int page = 0; page < run.pages; ++page) {
        surface.beginPage();
        int drawn = 0;
        for (int i = 0; i < layout.linesPerPage; ++i) {
            const qsizetype index = qsizetype(page) * layout.linesPerPage + i;
            if (index >= lines.size())
                break;
            const int top = layout.originY + i * layout.lineHeight;
            for (const TextRun& piece : layOutTabbedLine(lines[index], layout.tabInterval, surface))
                surface.drawText(layout.originX + piece.x, top, piece.text);
            ++drawn;
        }
        surface.endPage();
        run.linesDrawn << drawn;
    }
    surface.endDocument();
    return run;
}
