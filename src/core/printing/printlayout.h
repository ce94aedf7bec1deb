#pragma once
#include <cstdint>

// What a print run derives from the printer, the kept page margins and the
// print font before it draws anything. All values are in printer device
// units unless stated; the names follow the printer's own device figures.

// The printer device as it reports itself.
struct PrinterMetrics {
    int dpiX = 0; // pixels per inch across
    int dpiY = 0; // pixels per inch down
    int offsetX = 0; // unprintable strip at the paper's left edge
    int offsetY = 0; // unprintable strip at the paper's top edge
    int physicalWidth = 0; // the whole sheet
    int physicalHeight = 0;
    int printableWidth = 0; // the printable area, whose top left is the drawing origin
    int printableHeight = 0;
};

// Page margins in thousandths of an inch, as the page setup keeps them.
struct PageMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PageMargins&) const = default;
};

// One inch all round: the margins used when the printer offers none.
constexpr PageMargins kDefaultPageMargins{1000, 1000, 1000, 1000};

// The figures of the print font on the printer.
struct PrintFontMetrics {
    int height = 0; // line height: ascent plus descent
    int averageCharWidth = 0;
};

struct PrintLayout {
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int originX = 0; // where the text starts, from the printable area's top left
    int originY = 0;
    int extraRight = 0; // how much of the right margin lies inside the printable area
    int extraBottom = 0;
    int textWidth = 0;
    int textHeight = 0;
    int lineHeight = 0;
    int linesPerPage = 0;
    int columns = 0;
    int charWidth = 0; // the print font's average character width
    int tabInterval = 0;
};

// Lines are never wrapped wider than this many columns.
constexpr int kMaxPrintColumns = 512;
// Tab stops lie this many device units apart per tab width step, whatever
// the printer's resolution: at 600 pixels per inch one step is one column of
// the 10-point print font, at 300 it is two, at 1200 half of one.
constexpr int kTabUnitsPerStep = 50;

// a × b / c rounded to the nearest integer (halves away from zero), computed
// without overflow; 0 when c is 0.
int mulDiv(int a, int b, int c);

// The print font's character height in device pixels: 10 points.
int printFontPixelHeight(int dpiY);

// A page too small for one line or one column still prints one of each, so
// that nothing divides by zero and no text is dropped for want of room.
PrintLayout computePrintLayout(const PrinterMetrics& printer, const PageMargins& margins,
    const PrintFontMetrics& font, uint32_t printerTabwidth);
