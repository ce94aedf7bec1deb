#pragma once
#include <QList>
#include <QSet>
#include <core/editors/blockdefinition.h>

class LineSource;

// Does the line begin with the pattern? "$ keyword" wants a name, blanks,
// then the keyword; any other pattern is the line's first word. Keywords
// compare without regard to case and end where the word ends. A comment
// character ends what is looked at.
bool lineBeginsWith(
    const QByteArray& text, const QByteArray& pattern, const QByteArray& commentCharacters);

// The folding rules of an editor's blocks over its lines: which line opens,
// continues or ends which block, and what folding a block hides. It reads
// the lines only; hiding them and marking them is the editor's.
class BlockMatcher {
public:
    enum class LineRole { Other, Start, End, Further };
    struct BlockSpan {
        int start;
        int end;
        QList<int> visible; // lines of further texts that stay in view
    };

    // The lines and the definitions must outlive the matcher.
    BlockMatcher(const LineSource& lines, const QList<BlockDefinition>& blocks,
        QByteArray commentCharacters);

    bool lineMatches(int line, const QByteArray& pattern) const;
    // An end counts before a start, a start before a further text.
    LineRole lineRole(int line, int definition) const;
    bool lineOpensBlock(int line, int definition) const;
    // The first definition, in their order, that the line opens; -1 if none.
    int firstBlockOpenedBy(int line) const;
    // Whether a start of the definition above the line is still open there.
    bool lineInsideBlock(int line, int definition) const;
    // Whether the line begins with a further text of any definition.
    bool lineIsFurtherText(int line) const;
    // The lines folding the block at `line` hides, or empty when it has no end.
    QList<int> linesToHide(int line, int definition) const;
    // Every block of the definition paired with its end in one pass; starts
    // without one go to `unmatched`.
    QList<BlockSpan> matchBlocks(int definition, QSet<int>* unmatched) const;
    // The lines a span hides: its body, and its end line when the definition says so.
    QList<int> linesOfSpan(const BlockSpan& span, int definition) const;
    // The definition first, then the others with the same start text, in
    // order: what a fold tries when the definition finds no end.
    QList<int> definitionsSharingStart(int definition) const;

    bool isDefinition(int definition) const
    {
        return definition >= 0 && definition < m_blocks.size();
    }

private:
    bool lineKeepsVisible(int line, int definition) const;

    const LineSource& m_lines;
    const QList<BlockDefinition>& m_blocks;
    QByteArray m_comments;
};
