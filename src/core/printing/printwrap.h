#pragma once
#include <QByteArray>
#include <QList>

// Breaks a document's text into the lines a print run draws.
//
// A carriage return, a CR LF pair and a line feed alone each end a line (the
// last two are how files saved here end their lines); the line end itself is
// not drawn. A line holding more than `columns` bytes continues on the next
// printed line; every other byte counts one column, a tab included. Text after
// the last line end makes one more line; an empty text has no lines.
QList<QByteArray> wrapForPrinting(const QByteArray& text, int columns);

// The same, measured as the line is drawn: a byte is `charWidth` device units
// wide, a tab reaches the next stop of `tabInterval` units, and a line is
// `columns` characters wide. Counting a tab as one column would let a line of
// tabs run past the right margin and off the paper.
QList<QByteArray> wrapForPrinting(
    const QByteArray& text, int columns, int charWidth, int tabInterval);

// Pages needed for `lines` lines at `linesPerPage` a page: at least one,
// so that an empty document prints an empty page.
int printPageCount(int lines, int linesPerPage);
