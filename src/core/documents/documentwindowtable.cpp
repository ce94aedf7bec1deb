/*
 * Hands out window ids counting up from 1, never reusing a removed one; the setters look an id up
 * with find, so an unknown id adds no entry.
 */
#include <core/documents/documentwindowtable.h>

DocumentId DocumentWindowTable::add(const QString& className, const QString& caption)
{
    const DocumentId id = m_next++;
    m_windows.insert(id, {className, caption, false});
    return id;
}

void DocumentWindowTable::setCaption(DocumentId window, const QString& caption)
{
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->caption = caption;
}

void DocumentWindowTable::setModified(DocumentId window, bool modified)
{
    if (auto it = m_windows.find(window); it != m_windows.end())
        it->modified = modified;
}
