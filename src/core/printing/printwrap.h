#pragma once
#include <QByteArray>
#include <QList>

// Breaks a document's text into the lines a print run draws.
//
// A carriage return, a CR LF pair and a line feed alone each end a line (the
// last two are how files saved here end their lines); the line end itself is
// not drawn. A line holding more than `columns` bytes continues on the next
// printed line. Every other byte counts one column, a tab included, although
// drawing expands it to the next tab stop. Text after the last line end makes
// one more line; an empty text has no lines.
QList<QByteArray> wrapForPrinting(const QByteArray& text, int columns);

// Pages needed for `lines` lines at `linesPerPage` a page: at least one,
// so that an empty document prints an empty page.
int printPageCount(int lines, int linesPerPage);
