#include "printing/printwrap.h"
#include <algorithm>

QList<QByteArray> wrapForPrinting(const QByteArray& text, int columns)
{
    columns = std::max(1, columns);
    QList<QByteArray> lines;
    QByteArray line;
    bool afterCarriageReturn = false;
    for (const char byte : text) {
        if (byte == '\r') {
            lines << line;
            line.clear();
            afterCarriageReturn = true;
            continue;
        }
        if (byte == '\n') {
            // The line feed of a CR LF pair belongs to the line end just made.
            if (!afterCarriageReturn) {
                lines << line;
                line.clear();
            }
            afterCarriageReturn = false;
            continue;
        }
        afterCarriageReturn = false;
        // Wrapping only when another byte comes keeps a line of exactly
        // `columns` bytes from being followed by an empty printed line.
        if (line.size() == columns) {
            lines << line;
            line.clear();
        }
        line += byte;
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
