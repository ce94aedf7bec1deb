/*
 * Finds byte patterns in plain buffers and builds buffers with ranges replaced. findInBytes turns
 * the requested range into the candidate starts where the whole pattern fits, tries them in the
 * search direction and, for whole words, lets isWholeWordAt compare the byte classes on both sides
 * of each border. spliceRanges works on ranges found beforehand and leaves its input untouched.
 */
#include <core/editors/bytesearch.h>

#include <algorithm>
#include <cstring>

namespace {

enum class ByteClass { Blank, LineEnd, Word, Punctuation };

ByteClass classOf(uchar c)
{
    // Must come before the blank test, since both values also lie below 0x20.
    if (c == '\r' || c == '\n')
        return ByteClass::LineEnd;
    if (c < 0x20 || c == ' ')
        return ByteClass::Blank;
    if (c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
        (c >= 'A' && c <= 'Z'))
        return ByteClass::Word;
    return ByteClass::Punctuation;
}

bool startsWord(QByteArrayView text, qint64 pos)
{
    if (pos >= text.size())
        return false;
    // The first byte starts a word whatever its class, even a blank.
    if (pos == 0)
        return true;
    const ByteClass here = classOf(uchar(text[pos]));
    return (here == ByteClass::Word || here == ByteClass::Punctuation) &&
        here != classOf(uchar(text[pos - 1]));
}

bool endsWord(QByteArrayView text, qint64 pos)
{
    if (pos <= 0)
        return false;
    if (pos >= text.size())
        return true;
    const ByteClass before = classOf(uchar(text[pos - 1]));
    return (before == ByteClass::Word || before == ByteClass::Punctuation) &&
        before != classOf(uchar(text[pos]));
}

uchar asciiLower(uchar c)
{
    return (c >= 'A' && c <= 'Z') ? uchar(c | 0x20) : c;
}

} // namespace

// Looks at the two borders only, not at what lies between, so a pattern of several words can be
// whole too. In "a+b" the "+" alone is a whole word.
bool isWholeWordAt(QByteArrayView text, qint64 start, qint64 end)
{
    return start < end && startsWord(text, start) && endsWord(text, end);
}

TextRange findInBytes(QByteArrayView text, QByteArrayView what, qint64 from, qint64 to, int flags)
{
    const qint64 n = what.size();
    const qint64 total = text.size();
    from = std::clamp<qint64>(from, 0, total);
    to = std::clamp<qint64>(to, 0, total);
    if (n == 0)
        return {};
    const bool forward = from <= to;
    // Candidate starts lie in [first, last].
    const qint64 first = forward ? from : to;
    // Forward, a match may run past `to` but not past the text; backward, it must end by `from`.
    // With 10 bytes and a pattern of 3, searching 2 to 9 tries starts 2 to 7, and 9 to 2 tries 6
    // down to 2. A pattern that is too long leaves no candidates.
    const qint64 last = forward ? std::min(to - 1, total - n) : from - n;
    if (first > last)
        return {};

    const bool matchCase = flags & SearchTarget::kMatchCase;
    const bool wholeWord = flags & SearchTarget::kWholeWord;
    const auto* data = reinterpret_cast<const uchar*>(text.data());
    const auto* want = reinterpret_cast<const uchar*>(what.data());
    const uchar head = matchCase ? want[0] : asciiLower(want[0]);
    const auto matchesAt = [&](qint64 at) {
        if (matchCase) {
            if (data[at] != head || std::memcmp(data + at, want, size_t(n)) != 0)
                return false;
        } else {
            if (asciiLower(data[at]) != head)
                return false;
            for (qint64 i = 1; i < n; ++i) {
                if (asciiLower(data[at + i]) != asciiLower(want[i]))
                    return false;
            }
        }
        return !wholeWord || isWholeWordAt(text, at, at + n);
    };

    if (forward) {
        for (qint64 at = first; at <= last; ++at) {
            // The searched view ends at last + n, so indexOf cannot report a match that starts
            // after the last candidate.
            if (matchCase) {
                // The library's search is much faster than a byte loop.
                const qsizetype found = text.first(last + n).indexOf(what, at);
                if (found < 0)
                    return {};
                // If the whole-word test then rejects this hit, the loop goes on one byte after
                // it.
                at = found;
            }
            if (matchesAt(at))
                return {at, at + n};
        }
    } else {
        for (qint64 at = last; at >= first; --at) {
            if (matchesAt(at))
                return {at, at + n};
        }
    }
    return {};
}

QByteArray spliceRanges(
    QByteArrayView text, qint64 textStart, const QList<TextRange>& ranges, QByteArrayView with)
{
    qint64 removed = 0;
    for (const TextRange& range : ranges)
        removed += range.end - range.start;
    QByteArray result;
    result.reserve(text.size() - removed + qint64(ranges.size()) * with.size());
    qint64 copied = 0; // relative to the text
    // With textStart 100, the range 102 to 104 of "abcdef" replaced by "X" appends "ab" and "X",
    // sets copied to 4, and the tail "ef" follows. A range starting before `copied` would make the
    // slice length negative, hence the ascending order.
    for (const TextRange& range : ranges) {
        const qint64 start = range.start - textStart;
        result.append(text.sliced(copied, start - copied));
        result.append(with);
        copied = range.end - textStart;
    }
    result.append(text.sliced(copied));
    return result;
}
