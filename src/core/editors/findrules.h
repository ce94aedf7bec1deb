#pragma once
#include <core/editors/searchtarget.h>

#include <QtGlobal>

class SearchState;

// The find and replace commands of the find dialog, over any search target.
// Each searches for the state's find text with its flags and leaves the
// state's last result at the match it selected, or invalid when none.

// One search. Down: from the selection start, one further when the last
// search found something (so that the match it selected is passed over), to
// the end. Up: from the selection start back to the beginning. A match is
// selected and shown; nothing found changes nothing else.
TextRange findNext(SearchState& state, SearchTarget& target);

// "Replace": when the selection is the match the last search found, it is
// replaced by the replace text, which is then selected; in any case the
// search goes on, downwards from the end of the inserted text (so the
// inserted text is never searched and a match right after it is not passed
// over), upwards from its start.
TextRange replaceAndFindNext(SearchState& state, SearchTarget& target);

// "Replace All": searches once unless the selection is the match just found,
// then replaces that match and every further one in the search direction.
// The matches are those the text held when it started, so a replace text
// containing the find text ends too. All replacements are one undo step; the
// inserted text of the last one is left selected. Returns how many were made.
qsizetype replaceAll(SearchState& state, SearchTarget& target);
