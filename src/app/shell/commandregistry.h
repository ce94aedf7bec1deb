#pragma once
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <core/shell/commandids.h>

class QAction;

// What a command looks like wherever it is offered.
struct CommandInfo {
    Cmd::Id id = Cmd::None;
    // The menu text; what follows "\t" is the key shown, whatever keys work.
    QString label;
    QList<QKeySequence> keys;
    // The toolbar picture, or -1 when the command has no toolbar button.
    int icon = -1;
    // The toolbar button's tooltip ("\n" breaks it).
    QString tip;
    bool startsGrayed = false;
};

// Every command exists once, as one QAction: the menu bar, the toolbar and
// the frame's shortcuts all add that same action, so its enabled and checked
// state lives in one place. Triggering it, by any of them, reports its id.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit CommandRegistry(QObject* parent = nullptr);

    // Makes the command's action. Each id is registered once only.
    QAction* add(const CommandInfo& info);
    // The one action of that id, or nullptr when none is registered.
    QAction* action(Cmd::Id id) const { return m_actions.value(id); }
    // The ids in the order they were registered.
    const QList<Cmd::Id>& ids() const { return m_order; }

    void setEnabled(Cmd::Id id, bool enabled);
    void setChecked(Cmd::Id id, bool checked);

    // Gives the window the keys of every command, so that they work wherever
    // the keyboard focus is inside it.
    void addShortcutsTo(QWidget& window) const;

signals:
    void triggered(int command);

private:
    QHash<int, QAction*> m_actions;
    QList<Cmd::Id> m_order;
};

// The commands of the frame's menus: each with the label of its menu item,
// the keys the accelerator table gives it, and its toolbar picture and tooltip.
QList<CommandInfo> frameCommandInfos();
