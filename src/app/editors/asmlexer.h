#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <Qsci/qscilexercustom.h>

#include <vector>

// Colours the editor's text: words of the word lists each in its list's
// colour, comments to the end of the line from a comment character where
// the assembler reads one,
// comment blocks between two delimiters, and numbers. Words are matched
// without regard to letter case, as the assemblers read them.
//
// Every line is coloured from its own text alone, except inside a comment
// block; whether a styling run starts inside a block is read from the style
// of the character before it, so any run can start at any line.
//
// A run asked for across much text at once (a jump to the end of a large
// file) colours only its last stretch, near what is shown; the lines before
// it are left uncoloured and noted, and coloured when they come into view
// (styleUnstyledIn). Whether such a line starts inside a comment block is
// found by scanning for the delimiters alone, which is far quicker than
// colouring, so that a key typed there waits for no more than its own lines.
class AsmLexer : public QsciLexerCustom {
    Q_OBJECT

public:
    enum Style : int {
        Default = 0,
        FirstWordList = 1, // word list i is drawn in style FirstWordList + i
        Comment = 20,
        Number = 21,
        BlockComment = 22, // the open part of a comment block
    };
    static constexpr int kMaxWordLists = 16;

    explicit AsmLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    void clearWordLists();
    // Words separated by blanks. Returns the list's index, or -1 when all
    // lists are taken. A word already in an earlier list keeps that list.
    int addWordList(const QColor& colour, const QByteArray& words);
    int wordListCount() const { return int(m_lists.size()); }
    QColor wordListColour(int index) const;
    QList<QByteArray> wordListWords(int index) const;

    void addLineCommentCharacter(char character);
    QByteArray lineCommentCharacters() const { return m_lineCommentCharacters; }
    bool isLineCommentCharacter(char character) const;
    // An empty start text switches comment blocks off.
    void setCommentBlock(const QByteArray& start, const QByteArray& end);
    QByteArray commentBlockStart() const { return m_blockStart; }
    QByteArray commentBlockEnd() const { return m_blockEnd; }

    // Without highlighting every character is drawn in the default style.
    void setHighlighting(bool on);
    bool highlighting() const { return m_highlighting; }

    QColor textColour() const { return m_text; }
    QColor backgroundColour() const { return m_background; }
    QColor commentColour() const { return m_comment; }
    QColor numberColour() const { return m_number; }
    void setTextColour(const QColor& colour);
    void setBackgroundColour(const QColor& colour);
    void setCommentColour(const QColor& colour);
    void setNumberColour(const QColor& colour);
    void setEditorFont(const QFont& font);

    // Colours the lines between the positions `from` and `to` that an
    // earlier run left uncoloured; called before the view is painted.
    void styleUnstyledIn(int from, int to);
    bool hasUnstyledText() const { return !m_unstyled.empty(); }

    // Runs of at least kEagerStyling bytes colour only their last kTail bytes
    // (from a line start) at once.
    static constexpr int kEagerStyling = 256 * 1024;
    static constexpr int kTail = 64 * 1024;

private:
    struct WordList {
        QColor colour;
        QList<QByteArray> words;
    };

    void restyleAll();
    // Styles [0, length) of `text` into `styles`; returns whether the text
    // ends inside a comment block.
    bool lex(const char* text, qsizetype length, bool inBlock, char* styles) const;
    // Whether the text from `from` to `to` ends inside a comment block when
    // it starts inside one (`inBlock`) or not; `from` is a line start.
    bool blockStateAfter(int from, int to, bool inBlock) const;
    // Whether the character at `position` lies inside a comment block.
    bool startsInBlock(int position) const;
    // Lexes [start, end) and sets its styles, the engine's styled end kept.
    void styleRange(int start, int end, bool inBlock, bool keepEndStyled);
    // Forgets the uncoloured stretches the engine no longer counts as styled.
    void dropUnstyledFrom(int position);

    // A stretch left uncoloured: [start, end), both line starts, and whether
    // its first character lies inside a comment block.
    struct Unstyled {
        int start;
        int end;
        bool inBlock;
    };
    std::vector<Unstyled> m_unstyled; // in text order, apart
    int wordStyle(const char* word, qsizetype length) const;
    // Whether the comment character at `at` begins a comment; `text` starts at a line start.
    static bool commentStartsAt(const char* text, qsizetype length, qsizetype at);

    QList<WordList> m_lists;
    QHash<QByteArray, int> m_wordStyles; // upper-case word -> style
    QByteArray m_lineCommentCharacters;
    QByteArray m_blockStart;
    QByteArray m_blockEnd;
    bool m_highlighting = true;
    QColor m_text = Qt::black;
    QColor m_background = Qt::white;
    QColor m_comment = QColor(0x80, 0x80, 0x80);
    QColor m_number = Qt::black;
    QFont m_font;
};
