#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <Qsci/qscilexercustom.h>

// Colours the editor's text: words of the word lists each in its list's
// colour, comments to the end of the line from any comment character,
// comment blocks between two delimiters, and numbers. Words are matched
// without regard to letter case, as the assemblers read them.
//
// Every line is coloured from its own text alone, except inside a comment
// block; whether a styling run starts inside a block is read from the style
// of the character before it, so any run can start at any line.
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

private:
    struct WordList {
        QColor colour;
        QList<QByteArray> words;
    };

    void restyleAll();
    // Styles [0, text.size()) of `text` into `styles`.
    void lex(const char* text, qsizetype length, bool inBlock, char* styles) const;
    int wordStyle(const char* word, qsizetype length) const;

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
