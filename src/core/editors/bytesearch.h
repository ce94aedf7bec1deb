#pragma once
#include <core/editors/searchtarget.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Text search over raw bytes, for the documents that are no text editor (the
// hex editor's bytes, grid cells) and for plain buffers.
//
// Case-blind search folds only the ASCII letters; every other byte value
// compares exactly, since a binary image has no text encoding to go by.
// A whole-word match starts where the byte class (blank, line end, word
// character, punctuation) changes and ends where it changes again, the way
// the text editor decides it: word characters are ASCII letters, digits,
// "_" and every byte from 0x80 up.
//
// Forward (from <= to): the first match starting in [from, to). Backward
// (from > to): the last match lying wholly in [to, from). Positions outside
// the bytes are brought inside; an empty pattern matches nothing.
TextRange findInBytes(QByteArrayView text, QByteArrayView what, qint64 from, qint64 to, int flags);

// Whether [start, end) of the bytes is a whole word in the sense above.
bool isWholeWordAt(QByteArrayView text, qint64 start, qint64 end);

// The bytes `text` (which begin at document position textStart) with every
// range replaced by `with`. The ranges are ascending, do not overlap and lie
// inside the text. Costs one pass over the text.
QByteArray spliceRanges(
    QByteArrayView text, qint64 textStart, const QList<TextRange>& ranges, QByteArrayView with);
