#pragma once
#include <QByteArray>
#include <QList>
#include <QtGlobal>

// A stretch of a document, [start, end) in byte positions; start is -1 when
// it stands for nothing found.
struct TextRange {
    qint64 start = -1;
    qint64 end = -1;

    bool isValid() const { return start >= 0; }
    bool operator==(const TextRange&) const = default;
};

// What find and replace need of a document window, so that the same rules
// serve text editors, the hex editor and the disassembler grid, and can be
// tried on a plain buffer. Positions run from 0 to length().
class SearchTarget {
public:
    // The match flags of a search, the bits the search state uses.
    static constexpr int kWholeWord = 2;
    static constexpr int kMatchCase = 4;

    virtual ~SearchTarget() = default;

    virtual qint64 length() const = 0;
    virtual qint64 selectionStart() const = 0;
    virtual qint64 selectionEnd() const = 0;

    // Forward (from <= to): the first match starting in [from, to). Backward
    // (from > to): the last match lying wholly in [to, from), so that a
    // repeated backward search from a match's start finds the one before it.
    virtual TextRange find(const QByteArray& what, qint64 from, qint64 to, int flags) = 0;

    virtual void select(qint64 start, qint64 end) = 0;
    // Selects and brings the range into view, its line in the middle.
    virtual void showMatch(qint64 start, qint64 end) = 0;

    // A target that cannot be edited only searches.
    virtual bool isReadOnly() const = 0;
    // Replaces the selection by the bytes, one undo step.
    virtual void replaceSelection(const QByteArray& with) = 0;
    // Replaces each range (ascending, none overlapping another) by the same
    // bytes, all of them together one undo step.
    virtual void replaceRanges(const QList<TextRange>& ranges, const QByteArray& with) = 0;
};
