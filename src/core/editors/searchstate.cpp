/*
 * Keeps the find options and texts and announces their changes. The setters forget the last match
 * even when the value stays the same, but emit optionsChanged only for a real difference, so a
 * dialog that writes a received value back does not set off an endless round of signals.
 */
#include <core/editors/searchstate.h>

SearchState::SearchState(QObject* parent) : QObject(parent) { }

void SearchState::setFlag(int flag, bool on)
{
    const int flags = on ? (m_flags | flag) : (m_flags & ~flag);
    forgetLastResult();
    if (flags != m_flags) {
        m_flags = flags;
        emit optionsChanged();
    }
}

void SearchState::setSearchesDown(bool down)
{
    setFlag(kDown, down);
}

void SearchState::setWholeWord(bool on)
{
    setFlag(kWholeWord, on);
}

void SearchState::setMatchCase(bool on)
{
    setFlag(kMatchCase, on);
}

void SearchState::setFindText(const QString& text)
{
    forgetLastResult();
    // Cut before comparing, so texts that differ only past the capacity count as unchanged.
    const QString kept = text.left(kTextCapacity);
    if (kept != m_findText) {
        m_findText = kept;
        emit optionsChanged();
    }
}

void SearchState::setReplaceText(const QString& text)
{
    forgetLastResult();
    const QString kept = text.left(kTextCapacity);
    if (kept != m_replaceText) {
        m_replaceText = kept;
        emit optionsChanged();
    }
}

void SearchState::startDialog()
{
    setSearchesDown(true);
    forgetLastResult();
}
