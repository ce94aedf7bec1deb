/*
 * Merges the menu, accelerator and toolbar tables into one entry per menu command and turns such
 * entries into QActions. The menus come first in frameCommandInfos, as the other two tables only
 * add to entries found by id. From an entry, add builds the action and links its trigger to the
 * registry's signal; the setters then find the action by id and ignore an id that has none.
 */
#include <QAction>
#include <QWidget>
#include <app/shell/commandregistry.h>
#include <app/shell/toolbaricons.h>
#include <core/shell/menutable.h>
#include <core/shell/toolbartable.h>

namespace {
constexpr int kToolbarOwner = 80;
} // namespace

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) { }

QAction* CommandRegistry::add(const CommandInfo& info)
{
    // A repeated id would replace the action in m_actions yet stand twice in m_order.
    Q_ASSERT_X(info.id != Cmd::None && !m_actions.contains(info.id), "CommandRegistry::add",
        "every command is registered once");
    auto* action = new QAction(this);
    // A menu shows the keys after a "\t" in its label and otherwise adds the
    // action's own; a label naming no key keeps showing none.
    QString text = info.label;
    // With a key set, "Open" becomes "Open\t": the empty part after the tab is what keeps the menu
    // from showing the key.
    if (!info.keys.isEmpty() && !text.contains(QLatin1Char('\t')))
        text += QLatin1Char('\t');
    action->setText(text);
    action->setData(int(info.id));
    action->setShortcuts(info.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    if (info.icon >= 0) {
        action->setIcon(toolbarIcon(info.icon));
        // The pictures belong to the toolbar; the menus show text only.
        action->setIconVisibleInMenu(false);
    }
    if (!info.tip.isEmpty())
        action->setToolTip(info.tip);
    action->setEnabled(!info.startsGrayed);
    const int id = info.id;
    connect(action, &QAction::triggered, this, [this, id] { emit triggered(id); });
    m_actions.insert(id, action);
    m_order << info.id;
    return action;
}

void CommandRegistry::setEnabled(Cmd::Id id, bool enabled)
{
    if (QAction* a = action(id))
        a->setEnabled(enabled);
}

void CommandRegistry::setChecked(Cmd::Id id, bool checked)
{
    if (QAction* a = action(id)) {
        // Made checkable here rather than in add, so a command that is never checked does not
        // toggle when triggered.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void CommandRegistry::addShortcutsTo(QWidget& window) const
{
    // Each id in m_order has its action, as add fills both, so the pointer is used without a null
    // check.
    for (const Cmd::Id id : m_order)
        if (QAction* a = action(id); !a->shortcuts().isEmpty())
            window.addAction(a);
}

QList<CommandInfo> frameCommandInfos()
{
    QList<CommandInfo> infos;
    QHash<int, qsizetype> index;
    for (const Menu& menu : menuBar())
        for (const MenuItem& item : menu.items) {
            if (item.type != MenuItem::Type::Command)
                continue;
            // Taken before the append, the size is the position the new entry will have in infos.
            index.insert(item.command, infos.size());
            CommandInfo info;
            info.id = item.command;
            info.label = QString::fromLatin1(item.label);
            info.startsGrayed = item.grayed;
            infos << info;
        }
    // The accelerator table decides what a key does, whatever a label shows.
    for (const Accelerator& accelerator : accelerators())
        if (const auto at = index.constFind(accelerator.command); at != index.cend())
            infos[*at].keys << QKeySequence(QString::fromLatin1(accelerator.keys));
    for (const ToolbarEntry& entry : toolbarEntries()) {
        if (entry.isSeparator())
            continue;
        // A toolbar command found in no menu has no entry to add to and is passed over.
        if (const auto at = index.constFind(entry.command); at != index.cend()) {
            infos[*at].icon = entry.image;
            infos[*at].tip = tooltipForDisplay(tooltipText(kToolbarOwner, entry.command));
        }
    }
    return infos;
}
