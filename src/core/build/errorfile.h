#pragma once
#include <QDir>
#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;

// The error file an assembler writes beside the project: one erroneous source
// line per line of text, each line beginning with the 1-based line number.
// Reading goes through the file once, in pieces, so that a file of any size
// costs no more memory than a small one.

// The error file of a project: project folder + "Temp" + "errors.dat".
QString errorFilePath(const QString& projectFolder, QChar separator = QDir::separator());

// Reads line numbers from `device` until its end, a line that does not begin
// with a number (after separators: blank, tab, CR, LF, comma, colon,
// semicolon, NUL), or a number above 4294967295. Underscores between digits
// are ignored; whatever follows a number up to the end of its line is passed
// over. Each number n is handed on as the 0-based editor line n - 1 (0 marks
// the first line too). `poll`, when given, is called after each piece read
// and ends the reading when it answers true.
void readErrorLines(QIODevice& device, const std::function<void(uint32_t line)>& mark,
    const std::function<bool()>& poll = {});

// The same for the file at `path`. A missing file marks nothing; so does
// anything that is not a regular file (a pipe there would never end).
void readErrorFile(const QString& path, const std::function<void(uint32_t line)>& mark,
    const std::function<bool()>& poll = {});
