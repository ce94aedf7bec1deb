#pragma once
#include <QHash>
#include <QObject>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;

// The frame's menu bar and accelerators, built from the menu table: every
// item is an action carrying its command id. The Window menu lists the open
// documents after its own items.
class FrameMenus : public QObject {
    Q_OBJECT
public:
    FrameMenus(QMainWindow& frame, QMdiArea& mdi);

    QAction* action(int command) const { return m_actions.value(command); }
    QMenu* menu(int index) const { return m_menus.value(index); }
    // The accelerator of a command, or nullptr.
    QAction* accelerator(int command) const { return m_accelerators.value(command); }

    void setCommandEnabled(int command, bool enabled);

signals:
    void commandTriggered(int command);

private:
    void fillWindowList();

    QMainWindow& m_frame;
    QMdiArea& m_mdi;
    QHash<int, QAction*> m_actions;
    QHash<int, QAction*> m_accelerators;
    QList<QMenu*> m_menus;
    QList<QAction*> m_windowList;
};
