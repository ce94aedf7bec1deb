/*
 * Builds the menu bar once from the menu table with the registry's actions, and renews the list of
 * document windows each time the Window menu is about to show. The entries made for that list are
 * kept in m_windowList, so a refill can take out exactly those and leave the menu's fixed items
 * alone.
 */
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <app/shell/commandregistry.h>
#include <app/shell/framemenus.h>
#include <core/shell/commandids.h>
#include <core/shell/menutable.h>

FrameMenus::FrameMenus(QMainWindow& frame, QMdiArea& mdi, const CommandRegistry& commands)
    : QObject(&frame), m_mdi(mdi)
{
    QMenuBar* bar = frame.menuBar();
    for (const Menu& menu : menuBar()) {
        QMenu* top = bar->addMenu(QString::fromLatin1(menu.title));
        m_menus << top;
        QMenu* target = top;
        for (const MenuItem& item : menu.items) {
            switch (item.type) {
            case MenuItem::Type::Separator: target->addSeparator(); break;
            // Later items go into this submenu until SubmenuEnd sets the target back. Submenus are
            // added to the top menu, so they nest one level deep.
            case MenuItem::Type::SubmenuStart:
                target = top->addMenu(QString::fromLatin1(item.label));
                break;
            case MenuItem::Type::SubmenuEnd: target = top; break;
            case MenuItem::Type::Command:
                // A command with no registered action gets no menu item.
                if (QAction* action = commands.action(item.command))
                    target->addAction(action);
                break;
            }
        }
    }
    connect(m_menus[kWindowMenuIndex], &QMenu::aboutToShow, this, &FrameMenus::fillWindowList);
}

void FrameMenus::fillWindowList()
{
    QMenu* menu = m_menus[kWindowMenuIndex];
    for (QAction* old : std::as_const(m_windowList)) {
        menu->removeAction(old);
        old->deleteLater();
    }
    m_windowList.clear();
    const QList<QMdiSubWindow*> windows = m_mdi.subWindowList();
    if (windows.isEmpty())
        return;
    m_windowList << menu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        // The number goes up between id and label: the first window gets FirstWindowListId and
        // "&1", the second FirstWindowListId + 1 and "&2".
        const int id = Cmd::FirstWindowListId + number++;
        QAction* entry = menu->addAction(
            QStringLiteral("&%1 %2").arg(number).arg(window->widget()->windowTitle()));
        entry->setData(id);
        entry->setCheckable(true);
        entry->setChecked(window == m_mdi.activeSubWindow());
        connect(
            entry, &QAction::triggered, this, [this, window] { m_mdi.setActiveSubWindow(window); });
        m_windowList << entry;
    }
}
