/*
 * Keeps a vector of tabs, each owning its text and optional record, and signals after each change
 * so that views can follow. Indexes are positions, so a removal shifts the later ones and the
 * selection is corrected with them. Out-of-range indexes are refused or answered with an empty
 * value.
 */
#include <core/documents/documenttabs.h>

DocumentTabs::DocumentTabs(QObject* parent) : QObject(parent) { }

DocumentTabs::~DocumentTabs() = default;

int DocumentTabs::addTab(const QString& text, std::unique_ptr<DocumentRecord> record)
{
    m_tabs.push_back(Tab{text, std::move(record)});
    const int index = count() - 1;
    emit tabAdded(index);
    return index;
}

bool DocumentTabs::removeTab(int index)
{
    if (!hasTab(index))
        return false;
    // The record is freed here, before tabRemoved goes out, so slots can no longer reach it;
    // currentIndex() still gives the old selection during that signal.
    m_tabs.erase(m_tabs.begin() + index);
    emit tabRemoved(index);
    if (m_current == index) {
        m_current = -1;
        emit currentChanged(m_current);
    } else if (m_current > index) {
        // With tab 3 selected, removing tab 1 makes the selection 2: the same tab at its new
        // place.
        --m_current;
        emit currentChanged(m_current);
    }
    return true;
}

QString DocumentTabs::text(int index) const
{
    return hasTab(index) ? m_tabs[index].text : QString();
}

bool DocumentTabs::setText(int index, const QString& text)
{
    if (!hasTab(index))
        return false;
    if (m_tabs[index].text != text) {
        m_tabs[index].text = text;
        emit tabTextChanged(index);
    }
    return true;
}

DocumentRecord* DocumentTabs::record(int index)
{
    return hasTab(index) ? m_tabs[index].record.get() : nullptr;
}

const DocumentRecord* DocumentTabs::record(int index) const
{
    return hasTab(index) ? m_tabs[index].record.get() : nullptr;
}

bool DocumentTabs::setRecord(int index, std::unique_ptr<DocumentRecord> record)
{
    if (!hasTab(index))
        return false;
    m_tabs[index].record = std::move(record);
    return true;
}

int DocumentTabs::findWindow(DocumentId window) const
{
    int found = -1;
    for (int i = 0; i < count(); ++i)
        if (m_tabs[i].record && m_tabs[i].record->child_window == window)
            found = i;
    return found;
}

void DocumentTabs::setCurrentIndex(int index)
{
    const int selected = hasTab(index) ? index : -1;
    if (selected == m_current)
        return;
    m_current = selected;
    emit currentChanged(m_current);
}
