#pragma once
#include <QAction>
#include <QList>
#include <QMenu>
#include <QPair>
#include <QString>

// A menu as its command ids and texts, in order; id 0 stands for a separator.
using MenuEntries = QList<QPair<int, QString>>;

inline MenuEntries menuEntries(const QMenu& menu)
{
    MenuEntries entries;
    for (const QAction* action : menu.actions())
        entries.append({action->isSeparator() ? 0 : action->data().toInt(), action->text()});
    return entries;
}
