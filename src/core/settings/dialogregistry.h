#pragma once
#include <QHash>
#include <core/settings/dialogcontrols.h>

// Which dialog or panel is open under each owner dialog id of the settings
// table, so that the row operations can reach its controls by id. A panel or
// dialog adds itself when it opens and removes itself when it closes.
class DialogRegistry {
public:
    void add(int dialogId, DialogControls* controls);
    // Removes the entry only while it is still `controls`, so that a dialog
    // closing late cannot remove a newer one opened under the same id.
    void remove(int dialogId, DialogControls* controls);
    DialogControls* find(int dialogId) const;

private:
    QHash<int, DialogControls*> m_open;
};
