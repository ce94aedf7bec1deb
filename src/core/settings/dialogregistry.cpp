/*
 * Keeps at most one controls pointer per dialog id, without owning it.
 */
#include <core/settings/dialogregistry.h>

// A null pointer clears the id whichever dialog holds it, unlike remove().
void DialogRegistry::add(int dialogId, DialogControls* controls)
{
    if (controls)
        m_open.insert(dialogId, controls);
    else
        m_open.remove(dialogId);
}

void DialogRegistry::remove(int dialogId, DialogControls* controls)
{
    const auto it = m_open.constFind(dialogId);
    if (it != m_open.constEnd() && it.value() == controls)
        m_open.erase(it);
}

DialogControls* DialogRegistry::find(int dialogId) const
{
    return m_open.value(dialogId, nullptr);
}
