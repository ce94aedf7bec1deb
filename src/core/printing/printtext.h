#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <core/printing/printlayout.h>

class PrintSurface;

// The print job's document name.
constexpr const char* kPrintDocumentName = "Zephra IDE";

// The tab stop after device position x: stops lie every `interval` units
// from the line's start, and a tab always moves at least one unit on.
int nextTabStop(int x, int interval);

// One piece of a line between tabs and where it starts.
struct TextRun {
    int x = 0;
    QByteArray text;
    bool operator==(const TextRun&) const = default;
};
// Splits a line at its tabs and places each piece at its tab stop, measuring
// the pieces on the surface.
QList<TextRun> layOutTabbedLine(
    const QByteArray& line, int tabInterval, const PrintSurface& surface);

// What a print run did.
struct PrintRun {
    bool started = false; // false: the job could not be started
    int lines = 0;
    int pages = 0;
    QList<int> linesDrawn; // per page
};

// Prints a document's text: wraps it at the layout's columns, then draws
// linesPerPage lines a page, at least one page, each line with its tabs
// expanded to the layout's tab interval.
PrintRun printText(const QByteArray& text, const PrintLayout& layout, PrintSurface& surface);
