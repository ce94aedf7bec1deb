#include <algorithm>
#include <core/printing/printwrap.h>
#include <cstdint>

QList<QByteArray> wrapForPrinting(const QByteArray& text, int columns)
{
    // One unit a byte, and a tab one unit on.
    return wrapForPrinting(text, columns, 1, 0);
}

QList<QByteArray> wrapForPrinting(
    const QByteArray& text, int columns, int charWidth, int tabInterval)
{
    charWidth = std::max(1, charWidth);
    const int64_t width = int64_t(std::max(1, columns)) * charWidth;
    // As nextTabStop, without overflowing at a tab width of millions.
    const auto advance = [&](int64_t x, char byte) -> int64_t {
        if (byte != '\t')
            return x + charWidth;
        return tabInterval <= 0 ? x + 1 : (x / tabInterval + 1) * tabInterval;
    };
    QList<QByteArray> lines;
    QByteArray line;
    int64_t x = 0; // where the next byte starts
    bool afterCarriageReturn = false;
    for (const char byte : text) {
        if (byte == '\r') {
            lines << line;
            line.clear();
            x = 0;
            afterCarriageReturn = true;
            continue;
        }
        if (byte == '\n') {
            // The line feed of a CR LF pair belongs to the line end just made.
            if (!afterCarriageReturn) {
                lines << line;
                line.clear();
                x = 0;
            }
            afterCarriageReturn = false;
            continue;
        }
        afterCarriageReturn = false;
        // Wrapping only when another byte comes keeps a line that just fills
        // the width from being followed by an empty printed line. A byte
        // wider than a whole line still goes on one of its own.
        int64_t next = advance(x, byte);
        if (next > width && !line.isEmpty()) {
            lines << line;
            line.clear();
            next = advance(0, byte);
        }
        line += byte;
        x = next;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

int printPageCount(int lines, int linesPerPage)
{
    linesPerPage = std::max(1, linesPerPage);
    return std::max(1, (lines + linesPerPage - 1) / linesPerPage);
}
