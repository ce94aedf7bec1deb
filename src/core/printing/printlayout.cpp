/*
 * Computes the page geometry for printing in device pixels, from margins in thousandths of an inch
 * and the printer's and font's metrics.
 */
#include <algorithm>
#include <climits>
#include <core/printing/printlayout.h>

// Computes a * b / c in 64 bits, rounding halves away from zero: -5 * 1 / 2 truncates to -2 with
// remainder -1, and twice that reaches 2, giving -3. A zero divisor gives 0.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const int64_t product = int64_t(a) * b;
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    if (2 * (remainder < 0 ? -remainder : remainder) >= (c < 0 ? -int64_t(c) : int64_t(c)))
        quotient += (product < 0) != (c < 0) ? -1 : 1;
    return int(std::clamp<int64_t>(quotient, INT_MIN, INT_MAX));
}

int printFontPixelHeight(int dpiY)
{
    return mulDiv(10, dpiY, 72);
}

PrintLayout computePrintLayout(const PrinterMetrics& printer, const PageMargins& margins,
    const PrintFontMetrics& font, uint32_t printerTabwidth)
{
    PrintLayout l;
    l.marginLeft = mulDiv(margins.left, printer.dpiX, 1000);
    l.marginRight = mulDiv(margins.right, printer.dpiX, 1000);
    l.marginTop = mulDiv(margins.top, printer.dpiY, 1000);
    l.marginBottom = mulDiv(margins.bottom, printer.dpiY, 1000);
    // Drawing starts at the printable area's corner, not the paper's: a margin of 600 with an
    // offset of 100 starts at 500.
    l.originX = l.marginLeft - printer.offsetX;
    l.originY = l.marginTop - printer.offsetY;
    // Paper 5100 wide, offset 100 and 4900 printable leave 100 unprintable at the right; a margin
    // of 600 then needs 500 more, and the text gets 3900.
    l.extraRight =
        l.marginRight - (printer.physicalWidth - printer.offsetX - printer.printableWidth);
    l.extraBottom =
        l.marginBottom - (printer.physicalHeight - printer.offsetY - printer.printableHeight);
    l.textWidth = printer.printableWidth - (l.originX + l.extraRight);
    l.textHeight = printer.printableHeight - (l.originY + l.extraBottom);
    l.lineHeight = std::max(1, font.height);
    l.linesPerPage = std::max(1, l.textHeight / l.lineHeight);
    l.charWidth = std::max(1, font.averageCharWidth);
    l.columns = std::clamp(l.textWidth / l.charWidth, 1, kMaxPrintColumns);
    l.tabInterval = int(std::min<int64_t>(int64_t(printerTabwidth) * kTabUnitsPerStep, INT_MAX));
    return l;
}
