#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Lists a tokenized Color BASIC program as LIST shows it: Color BASIC,
// Extended, Disk Extended and Super Extended (CoCo 3) keywords, the
// functions after the $FF prefix, line numbers, strings as they stand.
//
// The file is what Disk BASIC's SAVE writes: $FF, a 16-bit length, then the
// program, one line after another as a 16-bit link to the next line, the
// 16-bit line number, the tokens and a zero; a zero link ends it. A program
// without the $FF header (one taken from memory) is read as well.

struct BasicListing {
    // One line per program line, ended with CR LF.
    QByteArray text;
    // What does not hold together: a link that does not lead to the next
    // line, line numbers out of order, a line without its end, an unknown
    // token. The listing still shows what could be read.
    QStringList faults;
};

BasicListing detokenizeBasic(const QByteArray& file);

// The keyword of a statement token ($80-$F8) and of a function token (the
// byte after $FF, $80-$AC); empty for a byte no BASIC defines.
QString basicStatementKeyword(int token);
QString basicFunctionKeyword(int token);
