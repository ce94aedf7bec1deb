#pragma once
#include <QByteArray>
#include <QList>

#include <climits>

// The words completion offers for what has been typed of a word: the
// mnemonics and directives, written in the case the user writes the prefix
// in (all capitals when it has capitals only), and the project's symbols as
// they are defined (names keep their case: the assembler tells them apart).
// Sorted without regard to case (completionBefore), without repeats; the
// first `limit` of them. `symbols` need hold only names that begin with the
// prefix, and only the first `limit` of those.
QList<QByteArray> completionWords(
    const QByteArray& prefix, const QList<QByteArray>& symbols, int limit = INT_MAX);

// Whether a word that begins at `column` of the source line stands in the
// label, mnemonic or operand field, where completion may offer words: not in
// a comment, whether a whole-line one, one after a semicolon, or the text
// that follows the operand (or a mnemonic that takes none) after a blank;
// nor in an operand that names no symbol (a title, a text, a register list).
bool completesAt(const QByteArray& line, int column);
