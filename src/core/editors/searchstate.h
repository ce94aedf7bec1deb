#pragma once
#include <core/editors/searchtarget.h>
#include <core/text/keyvaluetokens.h>

#include <QByteArray>
#include <QObject>
#include <QString>

// The find and replace values shared by every find dialog of the program and
// kept between them: the search flags, the texts last typed and where the
// last search found its match.
//
// The last result ties a Replace to the match a search has just selected:
// anything that could make the selection something else (a changed text or
// option, the dialog losing or gaining activation) forgets it.
class SearchState : public QObject {
    Q_OBJECT

public:
    // The search flags as the rich-edit find bits: down, whole word, match case.
    static constexpr int kDown = 1;
    static constexpr int kWholeWord = SearchTarget::kWholeWord;
    static constexpr int kMatchCase = SearchTarget::kMatchCase;
    // Characters each text holds, as the dialog's edit fields allow.
    static constexpr int kTextCapacity = 512;

    explicit SearchState(QObject* parent = nullptr);

    int flags() const { return m_flags; }
    bool searchesDown() const { return m_flags & kDown; }
    bool wholeWord() const { return m_flags & kWholeWord; }
    bool matchCase() const { return m_flags & kMatchCase; }
    // The flags that decide what matches, without the direction.
    int matchFlags() const { return m_flags & (kWholeWord | kMatchCase); }

    // Each option change forgets the last result.
    void setSearchesDown(bool down);
    void setWholeWord(bool on);
    void setMatchCase(bool on);

    QString findText() const { return m_findText; }
    QString replaceText() const { return m_replaceText; }
    // Kept to the capacity; a change forgets the last result.
    void setFindText(const QString& text);
    void setReplaceText(const QString& text);
    // The texts as the documents' bytes are searched with: documents show
    // one character per byte, as the program's own files are read.
    QByteArray findBytes() const { return fileBytesOfText(m_findText); }
    QByteArray replaceBytes() const { return fileBytesOfText(m_replaceText); }

    // The match the last search selected; invalid when it found nothing or
    // anything changed since.
    TextRange lastResult() const { return m_lastResult; }
    void setLastResult(const TextRange& match) { m_lastResult = match; }
    void forgetLastResult() { m_lastResult = {}; }

    // A dialog opening: it searches down, and nothing it shows has been found yet.
    void startDialog();

signals:
    // A text or a flag changed, so that every open dialog can show it.
    void optionsChanged();

private:
    void setFlag(int flag, bool on);

    int m_flags = 0;
    QString m_findText;
    QString m_replaceText;
    TextRange m_lastResult;
};
