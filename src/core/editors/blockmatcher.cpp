/*
 * Works out from the beginnings of lines where foldable blocks open, continue and end.
 * lineBeginsWith tests one line head against one pattern, lineRole ranks those tests for one
 * definition, and the walks up or down the lines count nesting depth from the roles. linesToHide
 * folds a single block by scanning down from it, while matchBlocks pairs all blocks of a
 * definition in one pass and linesOfSpan turns such a pair into the lines to hide. Nothing is
 * cached between calls.
 */
#include <algorithm>
#include <core/editors/blockmatcher.h>
#include <core/editors/linesource.h>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isIdentifierChar(char c)
{
    const unsigned char u = c;
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

qsizetype skipBlanks(const QByteArray& text, qsizetype i)
{
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// The word must end after the keyword only if the keyword itself ends in an identifier character:
// "if" does not match "iffy", but "{" matches "{x". An empty keyword matches nothing.
bool keywordAt(const QByteArray& text, qsizetype i, const QByteArray& keyword)
{
    if (keyword.isEmpty() || i + keyword.size() > text.size())
        return false;
    if (qstrnicmp(text.constData() + i, keyword.constData(), keyword.size()) != 0)
        return false;
    const qsizetype after = i + keyword.size();
    return after == text.size() || !isIdentifierChar(text[after]) ||
        !isIdentifierChar(keyword.back());
}

} // namespace

bool lineBeginsWith(
    const QByteArray& text, const QByteArray& pattern, const QByteArray& commentCharacters)
{
    const auto isComment = [&](char c) { return commentCharacters.contains(c); };
    const qsizetype i = skipBlanks(text, 0);
    if (i >= text.size() || isComment(text[i]))
        return false;
    if (!pattern.startsWith('$'))
        return keywordAt(text, i, pattern);
    const QByteArray keyword = pattern.mid(1).trimmed();
    // The name is whatever runs up to a blank or a comment character, punctuation included. For "$
    // proc" on "Main proc", j stops at 4 and the keyword is tested at 5.
    qsizetype j = i;
    while (j < text.size() && !isBlank(text[j]) && !isComment(text[j]))
        ++j;
    // A name that ends the line or runs straight into a comment has no keyword after it.
    if (j >= text.size() || !isBlank(text[j]))
        return false;
    const qsizetype k = skipBlanks(text, j);
    return k < text.size() && !isComment(text[k]) && keywordAt(text, k, keyword);
}

BlockMatcher::BlockMatcher(
    const LineSource& lines, const QList<BlockDefinition>& blocks, QByteArray commentCharacters)
    : m_lines(lines), m_blocks(blocks), m_comments(std::move(commentCharacters))
{
}

bool BlockMatcher::lineMatches(int line, const QByteArray& pattern) const
{
    if (pattern.isEmpty() || line < 0 || line >= m_lines.lineCount())
        return false;
    return lineBeginsWith(m_lines.lineHead(line), pattern, m_comments);
}

BlockMatcher::LineRole BlockMatcher::lineRole(int line, int definition) const
{
    const BlockDefinition& d = m_blocks[definition];
    // One fetch serves all the tests. The reference is good only until the next lineHead call, so
    // none may be added between them.
    const QByteArray& head = m_lines.lineHead(line);
    const auto begins = [&](const QByteArray& pattern) {
        return !pattern.isEmpty() && lineBeginsWith(head, pattern, m_comments);
    };
    if (begins(d.end))
        return LineRole::End;
    if (begins(d.start))
        return LineRole::Start;
    if (begins(d.further1) || begins(d.further2))
        return LineRole::Further;
    return LineRole::Other;
}

bool BlockMatcher::lineOpensBlock(int line, int definition) const
{
    return isDefinition(definition) && lineMatches(line, m_blocks[definition].start);
}

// The definition is used as an index unchecked, so callers must pass one for which isDefinition
// holds.
bool BlockMatcher::lineKeepsVisible(int line, int definition) const
{
    const BlockDefinition& d = m_blocks[definition];
    return lineMatches(line, d.further1) || lineMatches(line, d.further2);
}

int BlockMatcher::firstBlockOpenedBy(int line) const
{
    if (line < 0 || line >= m_lines.lineCount())
        return -1;
    const QByteArray& head = m_lines.lineHead(line);
    for (int d = 0; d < m_blocks.size(); ++d) {
        if (lineBeginsWith(head, m_blocks[d].start, m_comments))
            return d;
    }
    return -1;
}

// Walks upwards from the line above; the line itself is not looked at. depth counts ends whose
// starts are still to come, so going up through an end, a start and another start gives 1, 0 and
// then true at the second start. A line past the text counts as the one after the last.
bool BlockMatcher::lineInsideBlock(int line, int definition) const
{
    if (!isDefinition(definition))
        return false;
    const bool nests = !(m_blocks[definition].flags & BlockDefinition::kNoNesting);
    int depth = 0;
    for (int l = std::min(line, m_lines.lineCount()) - 1; l >= 0; --l) {
        const LineRole role = lineRole(l, definition);
        if (role == LineRole::End) {
            // Without nesting, the nearest end above has closed whatever was started before it.
            if (!nests)
                return false;
            ++depth;
        } else if (role == LineRole::Start) {
            if (depth == 0)
                return true;
            --depth;
        }
    }
    return false;
}

bool BlockMatcher::lineIsFurtherText(int line) const
{
    for (int d = 0; d < m_blocks.size(); ++d) {
        if (lineKeepsVisible(line, d))
            return true;
    }
    return false;
}

QList<int> BlockMatcher::linesToHide(int line, int definition) const
{
    const BlockDefinition& d = m_blocks[definition];
    const bool nests = !(d.flags & BlockDefinition::kNoNesting);
    const int count = m_lines.lineCount();
    QList<int> hidden;
    int depth = 0;
    for (int l = line + 1; l < count; ++l) {
        const LineRole role = lineRole(l, definition);
        if (role == LineRole::End) {
            if (depth == 0) {
                if (d.flags & BlockDefinition::kEndLineFolds)
                    hidden.append(l);
                return hidden;
            }
            --depth;
        } else if (role == LineRole::Start) {
            // A start that does not nest leaves the depth alone but is still hidden as a body
            // line.
            if (nests)
                ++depth;
        } else if (role == LineRole::Further && depth == 0) {
            // Only further texts of this block stay in view; those of a nested block have a depth
            // above 0 and are hidden with it.
            continue;
        }
        hidden.append(l);
    }
    return {}; // no end: nothing folds
}

// `open` is a stack, so an end closes the innermost start and spans come out in the order of their
// ends: starts at 0 and 2 with ends at 5 and 8 give 2 to 5, then 0 to 8. An end with nothing open
// is ignored.
QList<BlockMatcher::BlockSpan> BlockMatcher::matchBlocks(int definition, QSet<int>* unmatched) const
{
    const bool nests = !(m_blocks[definition].flags & BlockDefinition::kNoNesting);
    const int count = m_lines.lineCount();
    QList<BlockSpan> open;
    QList<BlockSpan> spans;
    for (int l = 0; l < count; ++l) {
        const LineRole role = lineRole(l, definition);
        if (role == LineRole::End) {
            if (!open.isEmpty()) {
                spans.append(open.takeLast());
                spans.last().end = l;
            }
        } else if (role == LineRole::Start) {
            if (nests || open.isEmpty())
                open.append(BlockSpan{l, -1, {}});
        } else if (role == LineRole::Further) {
            if (!open.isEmpty())
                open.last().visible.append(l);
        }
    }
    if (unmatched) {
        // The set is added to, not cleared, so one set can collect the starts of several
        // definitions.
        for (const BlockSpan& span : std::as_const(open))
            unmatched->insert(span.start);
    }
    return spans;
}

QList<int> BlockMatcher::linesOfSpan(const BlockSpan& span, int definition) const
{
    const int last =
        (m_blocks[definition].flags & BlockDefinition::kEndLineFolds) ? span.end : span.end - 1;
    QList<int> hidden;
    qsizetype v = 0;
    for (int l = span.start + 1; l <= last; ++l) {
        // The visible lines are ascending, so v only moves forward and the list is walked once.
        while (v < span.visible.size() && span.visible[v] < l)
            ++v;
        if (v < span.visible.size() && span.visible[v] == l)
            continue;
        hidden.append(l);
    }
    return hidden;
}

QList<int> BlockMatcher::definitionsSharingStart(int definition) const
{
    QList<int> candidates{definition};
    for (int d = 0; d < m_blocks.size(); ++d) {
        if (d != definition &&
            qstricmp(m_blocks[d].start.constData(), m_blocks[definition].start.constData()) == 0)
            candidates.append(d);
    }
    return candidates;
}
