#pragma once
#include <QString>

// The text of a message box as it is shown: the program's "\r" line breaks become line
// breaks, and a line longer than `longest` characters (a path, or a line quoted from a file)
// keeps its start and its end with "..." between them, so that the box stays on the screen
// and both the folder and the file name can be read.
QString messageBoxText(const QString& text, qsizetype longest = 100);
