#include <app/editors/asmlexer.h>

#include <core/navigator/commentfield.h>

#include <Qsci/qsciscintilla.h>

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace {

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(unsigned char c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool startsWord(unsigned char c)
{
    return isAsciiLetter(c) || c == '_' || c == '.' || c == '@' || c == '?';
}

bool continuesWord(unsigned char c)
{
    return startsWord(c) || isAsciiDigit(c) || c == '$';
}

// A digit is enough by itself, but a prefix needs a fitting digit after it: "$1F" and "%10" start
// numbers, while "$" before a blank or "%2" does not.
bool startsNumber(const char* text, qsizetype i, qsizetype length)
{
    const unsigned char c = text[i];
    if (isAsciiDigit(c))
        return true;
    if (i + 1 >= length)
        return false;
    const unsigned char next = text[i + 1];
    return (c == '$' && isHexDigit(next)) || (c == '%' && (next == '0' || next == '1'));
}

bool matchesAt(const char* text, qsizetype i, qsizetype length, const QByteArray& what)
{
    // Empty text never matches, which is how an empty start delimiter switches comment blocks off.
    // The length test comes before memcmp so that nothing past the run is read.
    return !what.isEmpty() && i + what.size() <= length &&
        memcmp(text + i, what.constData(), size_t(what.size())) == 0;
}

// Where `what` is next written from `from` on, or -1. Found by its first
// character with memchr: QByteArrayView::indexOf reads a delimiter of two
// characters byte by byte, some ten times slower on a text of megabytes.
qsizetype findFrom(const char* text, qsizetype from, qsizetype length, const QByteArray& what)
{
    if (what.isEmpty())
        return -1;
    while (from < length) {
        const void* found = std::memchr(text + from, what[0], size_t(length - from));
        if (!found)
            return -1;
        from = static_cast<const char*>(found) - text;
        if (matchesAt(text, from, length, what))
            return from;
        ++from;
    }
    return -1;
}

} // namespace

AsmLexer::AsmLexer(QObject* parent) : QsciLexerCustom(parent)
{
    // The style hint lets Qt choose another typewriter face where this family is missing.
    m_font = QFont(QStringLiteral("Courier New"));
    m_font.setStyleHint(QFont::TypeWriter);
}

const char* AsmLexer::language() const
{
    return "Assembler";
}

QString AsmLexer::description(int style) const
{
    if (style == Default)
        return QStringLiteral("Default");
    // Unfilled lists are named too: QScintilla skips styles with an empty description when a font
    // or paper is set for style -1, meaning all styles.
    if (style >= FirstWordList && style < FirstWordList + kMaxWordLists)
        return QStringLiteral("Word list %1").arg(style - FirstWordList + 1);
    if (style == Comment)
        return QStringLiteral("Comment");
    if (style == Number)
        return QStringLiteral("Number");
    if (style == BlockComment)
        return QStringLiteral("Comment block");
    return QString();
}

QColor AsmLexer::defaultColor(int style) const
{
    // Styles of unfilled lists fall through to the text colour. With two lists, style 3 gives list
    // 2, which is past the end; Comment gives 19, beyond any possible list.
    const int list = style - FirstWordList;
    if (list >= 0 && list < m_lists.size())
        return m_lists[list].colour;
    if (style == Comment || style == BlockComment)
        return m_comment;
    if (style == Number)
        return m_number;
    return m_text;
}

QColor AsmLexer::defaultPaper(int) const
{
    return m_background;
}

QFont AsmLexer::defaultFont(int) const
{
    return m_font;
}

void AsmLexer::clearWordLists()
{
    m_lists.clear();
    m_wordStyles.clear();
    for (int i = 0; i < kMaxWordLists; ++i)
        setColor(m_text, FirstWordList + i);
    restyleAll();
}

int AsmLexer::addWordList(const QColor& colour, const QByteArray& words)
{
    if (m_lists.size() >= kMaxWordLists)
        return -1;
    // The index fixes the style: the third list has index 2 and draws in style 3. The last
    // possible one, index 15, draws in style 16, still below Comment.
    const int index = int(m_lists.size());
    WordList list{colour, {}};
    for (const QByteArray& word : words.split(' ')) {
        if (word.isEmpty())
            continue;
        // The list keeps the word as written, even when an earlier list already decides its style.
        list.words.append(word);
        const QByteArray key = word.toUpper();
        if (!m_wordStyles.contains(key))
            m_wordStyles.insert(key, FirstWordList + index);
    }
    m_lists.append(list);
    setColor(colour, FirstWordList + index);
    restyleAll();
    return index;
}

QColor AsmLexer::wordListColour(int index) const
{
    return index >= 0 && index < m_lists.size() ? m_lists[index].colour : QColor();
}

QList<QByteArray> AsmLexer::wordListWords(int index) const
{
    return index >= 0 && index < m_lists.size() ? m_lists[index].words : QList<QByteArray>();
}

void AsmLexer::addLineCommentCharacter(char character)
{
    if (!isLineCommentCharacter(character)) {
        m_lineCommentCharacters.append(character);
        restyleAll();
    }
}

bool AsmLexer::isLineCommentCharacter(char character) const
{
    return m_lineCommentCharacters.contains(character);
}

void AsmLexer::setCommentBlock(const QByteArray& start, const QByteArray& end)
{
    // Called on every walk of the fold marks, so only a real change restyles.
    if (start == m_blockStart && end == m_blockEnd)
        return;
    m_blockStart = start;
    m_blockEnd = end;
    restyleAll();
}

void AsmLexer::setHighlighting(bool on)
{
    if (on != m_highlighting) {
        m_highlighting = on;
        restyleAll();
    }
}

void AsmLexer::setTextColour(const QColor& colour)
{
    m_text = colour;
    setDefaultColor(colour);
    setColor(colour, Default);
    // Only unfilled lists follow the text colour; filled ones keep the colour they were added
    // with.
    for (int i = int(m_lists.size()); i < kMaxWordLists; ++i)
        setColor(colour, FirstWordList + i);
}

void AsmLexer::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    setDefaultPaper(colour);
    setPaper(colour, -1);
}

void AsmLexer::setCommentColour(const QColor& colour)
{
    m_comment = colour;
    setColor(colour, Comment);
    setColor(colour, BlockComment);
}

void AsmLexer::setNumberColour(const QColor& colour)
{
    m_number = colour;
    setColor(colour, Number);
}

void AsmLexer::setEditorFont(const QFont& font)
{
    m_font = font;
    setDefaultFont(font);
    setFont(font, -1);
}

// The notes in m_unstyled stay for now. With the styled end at 0, the next styleText or
// styleUnstyledIn drops them all through dropUnstyledFrom.
void AsmLexer::restyleAll()
{
    // Styling restarts from the top the next time text is shown; only what is
    // needed for the view is styled then, not the whole text at once.
    if (QsciScintilla* ed = editor()) {
        ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
        ed->viewport()->update();
    }
}

void AsmLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start)
        return;
    const bool inBlock = startsInBlock(start);
    dropUnstyledFrom(start);
    int from = start;
    // For a run from 0 to 1,000,000 colouring starts at the line holding position 934,464, or at
    // the first visible line if that comes earlier. Everything before is noted as uncoloured.
    if (end - start >= kEagerStyling) {
        const int line = int(ed->SendScintilla(
            QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)(end - kTail)));
        // The lines in view are coloured in this run whatever their length.
        const long shown = ed->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
            (unsigned long)ed->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        const int tail = int(ed->SendScintilla(
            QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)std::min<long>(line, shown)));
        // A single huge line can begin at or before `start`; nothing is skipped then and the whole
        // run is coloured.
        if (tail > start) {
            m_unstyled.push_back({start, tail, inBlock});
            from = tail;
        }
    }
    // The skipped text still has to be scanned for delimiters, since it may open or close a block
    // before `from`. Styling up to `end` also moves the engine's styled end past the skipped
    // lines.
    styleRange(from, end, from == start ? inBlock : blockStateAfter(start, from, inBlock), false);
}

void AsmLexer::styleRange(int start, int end, bool inBlock, bool keepEndStyled)
{
    QsciScintilla* ed = editor();
    const qsizetype length = end - start;
    const char* text = reinterpret_cast<const char*>(ed->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)start, long(length)));
    // lex writes only styles other than Default, so the buffer must start out filled. With
    // highlighting off it is sent as it is, which clears earlier colours.
    QByteArray styles(length, char(Default));
    if (m_highlighting && text)
        lex(text, length, inBlock && !m_blockStart.isEmpty(), styles.data());
    // Read before startStyling, which moves the styled end.
    const long styledEnd = ed->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    startStyling(start);
    ed->SendScintilla(
        QsciScintillaBase::SCI_SETSTYLINGEX, (unsigned long)length, styles.constData());
    // Colouring a stretch behind the styled end must not make the engine
    // think the text after it needs colouring again.
    if (keepEndStyled)
        ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, (unsigned long)styledEnd, 0L);
}

void AsmLexer::dropUnstyledFrom(int position)
{
    // The engine colours again everything from its styled end on, so what
    // was noted there is void; an edit moves that end to before itself.
    while (!m_unstyled.empty() && m_unstyled.back().start >= position)
        m_unstyled.pop_back();
    if (!m_unstyled.empty() && m_unstyled.back().end > position)
        m_unstyled.back().end = position;
}

bool AsmLexer::startsInBlock(int position) const
{
    QsciScintilla* ed = editor();
    if (m_blockStart.isEmpty() || position <= 0 || !ed)
        return false;
    for (const Unstyled& stretch : m_unstyled) {
        // The character before `position` was never coloured here, so its style says nothing and
        // the state is scanned from the stretch's start. A position equal to that start is left
        // out, as the character before it lies outside this stretch.
        if (stretch.start < position && position <= stretch.end)
            return blockStateAfter(stretch.start, position, stretch.inBlock);
    }
    return ed->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)(position - 1)) ==
        BlockComment;
}

bool AsmLexer::blockStateAfter(int from, int to, bool inBlock) const
{
    QsciScintilla* ed = editor();
    if (!ed || to <= from || m_blockStart.isEmpty())
        return inBlock && !m_blockStart.isEmpty();
    const qsizetype length = to - from;
    const char* text = reinterpret_cast<const char*>(ed->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)from, long(length)));
    if (!text)
        return inBlock;
    // Outside a block only the delimiter's first character and the comment
    // characters matter, as long as none of them can be part of a word or a
    // number (which the lexer reads whole); otherwise the lexer itself says.
    const auto tokenCharacter = [](unsigned char c) {
        return continuesWord(c) || c == '+' || c == '-' || c == '%';
    };
    bool plain = !tokenCharacter(uchar(m_blockStart[0])) && m_blockStart[0] != '\r' &&
        m_blockStart[0] != '\n';
    for (char c : m_lineCommentCharacters)
        plain = plain && !tokenCharacter(uchar(c));
    if (!plain) {
        QByteArray scratch(length, Qt::Uninitialized);
        return lex(text, length, inBlock, scratch.data());
    }
    // Where each character that matters next occurs, found with memchr (many
    // times faster than a loop over the bytes on a text of megabytes) and
    // looked for again only once the scan has passed it.
    struct Next {
        char character;
        qsizetype at;
    };
    QVarLengthArray<Next, 8> next{{m_blockStart[0], -1}};
    for (char c : m_lineCommentCharacters)
        if (std::none_of(next.begin(), next.end(), [c](const Next& n) { return n.character == c; }))
            next.push_back({c, -1});
    const auto nextInteresting = [&](qsizetype from) {
        qsizetype nearest = length;
        for (Next& n : next) {
            if (n.at < from) {
                const void* found = std::memchr(text + from, n.character, size_t(length - from));
                n.at = found ? static_cast<const char*>(found) - text : length;
            }
            nearest = std::min(nearest, n.at);
        }
        return nearest;
    };
    qsizetype i = 0;
    qsizetype nextOpen = -1; // where the delimiter is next written, in a comment or not
    while (i < length) {
        if (inBlock) {
            const qsizetype close = findFrom(text, i, length, m_blockEnd);
            if (close < 0)
                return true;
            i = close + m_blockEnd.size();
            inBlock = false;
            continue;
        }
        // Outside a block only the delimiter changes the state, and a line
        // comment that may hide it ends with its line: the lines before the
        // one it is next written on need no reading (most texts hold none).
        if (nextOpen < i) {
            nextOpen = findFrom(text, i, length, m_blockStart);
            if (nextOpen < 0)
                return false;
            qsizetype lineStart = nextOpen;
            while (lineStart > i && text[lineStart - 1] != '\n' && text[lineStart - 1] != '\r')
                --lineStart;
            i = lineStart;
        }
        i = nextInteresting(i);
        if (i >= length)
            break;
        if (matchesAt(text, i, length, m_blockStart)) {
            i += m_blockStart.size();
            inBlock = true;
            continue;
        }
        if (isLineCommentCharacter(text[i]) && commentStartsAt(text, length, i)) {
            const void* lf = std::memchr(text + i, '\n', size_t(length - i));
            const qsizetype lineEnd = lf ? static_cast<const char*>(lf) - text : length;
            const void* cr = std::memchr(text + i, '\r', size_t(lineEnd - i));
            i = cr ? static_cast<const char*>(cr) - text : lineEnd;
            continue;
        }
        ++i;
    }
    return inBlock;
}

void AsmLexer::styleUnstyledIn(int from, int to)
{
    QsciScintilla* ed = editor();
    if (!ed || m_unstyled.empty())
        return;
    // An edit may have moved the styled end back since the stretches were noted; the engine will
    // ask for that text itself.
    dropUnstyledFrom(int(ed->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)));
    const auto lineStart = [ed](int position) {
        return int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
            (unsigned long)ed->SendScintilla(
                QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)position)));
    };
    // The range is widened to whole lines, because a stretch must begin and end at line starts. If
    // `from` is 120 in a line starting at 100, and `to` is 230 in a line spanning 200 to 250, the
    // range becomes [100, 250).
    const int first = lineStart(from);
    const int last = lineStart(to) == to
        ? to
        : int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
              (unsigned long)(ed->SendScintilla(
                                  QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)to) +
                  1)));
    std::vector<Unstyled> kept;
    for (const Unstyled& stretch : m_unstyled) {
        const int start = std::max(stretch.start, first);
        const int end = std::min(stretch.end, std::max(last, first));
        if (start >= end) {
            kept.push_back(stretch);
            continue;
        }
        // A stretch [0, 1000) meeting the range [100, 250) is split: the middle is coloured, while
        // [0, 100) and [250, 1000) stay noted. The first part keeps its old state; the second gets
        // the state found by scanning the middle.
        const bool inBlock = blockStateAfter(stretch.start, start, stretch.inBlock);
        styleRange(start, end, inBlock, true);
        if (stretch.start < start)
            kept.push_back({stretch.start, start, stretch.inBlock});
        if (end < stretch.end)
            kept.push_back({end, stretch.end, blockStateAfter(start, end, inBlock)});
    }
    m_unstyled = std::move(kept);
}

bool AsmLexer::lex(const char* text, qsizetype length, bool inBlock, char* styles) const
{
    qsizetype i = 0;
    while (i < length) {
        if (inBlock) {
            const qsizetype close = findFrom(text, i, length, m_blockEnd);
            if (close < 0) {
                memset(styles + i, BlockComment, size_t(length - i));
                return true;
            }
            memset(styles + i, BlockComment, size_t(close - i));
            // The closing text takes the line-comment style so that the block
            // reads as closed to a run that starts after it.
            memset(styles + close, Comment, size_t(m_blockEnd.size()));
            i = close + m_blockEnd.size();
            inBlock = false;
            continue;
        }
        const unsigned char c = text[i];
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (matchesAt(text, i, length, m_blockStart)) {
            memset(styles + i, BlockComment, size_t(m_blockStart.size()));
            i += m_blockStart.size();
            inBlock = true;
            continue;
        }
        if (isLineCommentCharacter(char(c)) && commentStartsAt(text, length, i)) {
            qsizetype j = i;
            while (j < length && text[j] != '\r' && text[j] != '\n')
                ++j;
            memset(styles + i, Comment, size_t(j - i));
            i = j;
            continue;
        }
        if (startsNumber(text, i, length)) {
            qsizetype j = i + 1;
            while (j < length && (isAsciiLetter(text[j]) || isAsciiDigit(text[j])))
                ++j;
            memset(styles + i, Number, size_t(j - i));
            i = j;
            continue;
        }
        if (startsWord(c)) {
            qsizetype j = i + 1;
            while (j < length && continuesWord(text[j]))
                ++j;
            int style = wordStyle(text + i, j - i);
            // Some mnemonics end in a sign ("COPY-"); the longer word wins.
            if (j < length && (text[j] == '-' || text[j] == '+')) {
                if (const int longer = wordStyle(text + i, j - i + 1)) {
                    style = longer;
                    ++j;
                }
            }
            if (style)
                memset(styles + i, style, size_t(j - i));
            i = j;
            continue;
        }
        ++i;
    }
    return inBlock;
}

bool AsmLexer::commentStartsAt(const char* text, qsizetype length, qsizetype at)
{
    // Inside an operand '*' multiplies or stands for the location counter; it begins a
    // comment only where the assembler reads one. Other comment characters begin one anywhere.
    if (text[at] != '*')
        return true;
    // Right after anything but a blank it stands inside a field (SCREEN+15*32, #*-1): no
    // comment begins there, and the line need not be read.
    if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t' && text[at - 1] != '\n' &&
        text[at - 1] != '\r')
        return false;
    qsizetype lineStart = at;
    while (lineStart > 0 && text[lineStart - 1] != '\n' && text[lineStart - 1] != '\r')
        --lineStart;
    if (lineStart == at)
        return true;
    qsizetype lineEnd = at;
    while (lineEnd < length && text[lineEnd] != '\n' && text[lineEnd] != '\r')
        ++lineEnd;
    const std::string_view line(text + lineStart, size_t(lineEnd - lineStart));
    return size_t(at - lineStart) >= commentFieldStart(line);
}

int AsmLexer::wordStyle(const char* word, qsizetype length) const
{
    char upper[64];
    // Words of 64 characters or more do not fit the buffer and count as unlisted, even if a list
    // holds them.
    if (length >= qsizetype(sizeof upper))
        return 0;
    for (qsizetype k = 0; k < length; ++k) {
        const char c = word[k];
        upper[k] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    // fromRawData wraps the stack buffer without copying it, which is enough for a key that lives
    // only during the lookup. The 0 for an unknown word cannot be mistaken for a list, as list
    // styles start at 1.
    return m_wordStyles.value(QByteArray::fromRawData(upper, length), 0);
}
