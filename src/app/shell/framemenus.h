#pragma once
#include <QList>
#include <QObject>

class CommandRegistry;
class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;

// The frame's menu bar, laid out by the menu table with the commands' own
// actions. The Window menu lists the open documents after its own items.
class FrameMenus : public QObject {
    Q_OBJECT
public:
    FrameMenus(QMainWindow& frame, QMdiArea& mdi, const CommandRegistry& commands);

    QMenu* menu(int index) const { return m_menus.value(index); }

private:
    void fillWindowList();

    QMdiArea& m_mdi;
    QList<QMenu*> m_menus;
    QList<QAction*> m_windowList;
};
