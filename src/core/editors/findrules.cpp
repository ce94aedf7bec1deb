#include <core/editors/findrules.h>

#include <core/editors/searchstate.h>

#include <algorithm>

namespace {

TextRange searchFrom(SearchState& state, SearchTarget& target, qint64 from)
{
    const qint64 to = state.searchesDown() ? target.length() : 0;
    TextRange found;
    // Upwards from the very beginning there is nothing to search, and an
    // empty range would read as a forward one.
    if (state.searchesDown() || from > 0)
        found = target.find(state.findBytes(), from, to, state.matchFlags());
    state.setLastResult(found);
    if (found.isValid())
        target.showMatch(found.start, found.end);
    return found;
}

// Replacing needs the match to be what is selected: the last result alone
// would also be trusted by a window the search never ran in.
bool selectionIsLastMatch(const SearchState& state, const SearchTarget& target)
{
    const TextRange last = state.lastResult();
    return last.isValid() && target.selectionStart() == last.start &&
        target.selectionEnd() == last.end;
}

} // namespace

TextRange findNext(SearchState& state, SearchTarget& target)
{
    qint64 from = target.selectionStart();
    if (state.searchesDown() && state.lastResult().isValid())
        ++from;
    return searchFrom(state, target, from);
}

TextRange replaceAndFindNext(SearchState& state, SearchTarget& target)
{
    if (!selectionIsLastMatch(state, target) || target.isReadOnly())
        return findNext(state, target);
    const qint64 start = target.selectionStart();
    const QByteArray with = state.replaceBytes();
    target.replaceSelection(with);
    target.select(start, start + with.size());
    return searchFrom(state, target, state.searchesDown() ? start + with.size() : start);
}

qsizetype replaceAll(SearchState& state, SearchTarget& target)
{
    if (!selectionIsLastMatch(state, target))
        findNext(state, target);
    if (!selectionIsLastMatch(state, target) || target.isReadOnly())
        return 0;

    const QByteArray what = state.findBytes();
    const int flags = state.matchFlags();
    const bool down = state.searchesDown();
    QList<TextRange> ranges{state.lastResult()};
    for (;;) {
        const TextRange& previous = ranges.constLast();
        const TextRange next = down
            ? target.find(what, previous.end, target.length(), flags)
            : (previous.start > 0 ? target.find(what, previous.start, 0, flags) : TextRange());
        if (!next.isValid())
            break;
        ranges.append(next);
    }
    if (!down)
        std::reverse(ranges.begin(), ranges.end());

    const QByteArray with = state.replaceBytes();
    target.replaceRanges(ranges, with);

    // The last one replaced is the last in the text going down, the first going up.
    qint64 lastStart = ranges.constFirst().start;
    if (down) {
        qint64 shift = 0;
        for (qsizetype i = 0; i + 1 < ranges.size(); ++i)
            shift += with.size() - (ranges[i].end - ranges[i].start);
        lastStart = ranges.constLast().start + shift;
    }
    target.showMatch(lastStart, lastStart + with.size());
    state.forgetLastResult();
    return ranges.size();
}
