#pragma once
#include <QHash>
#include <functional>

class DocumentWindow;

// The one place that maps a command id to what it does: the frame's own
// commands run their action; every other id below 600 goes to the active
// document window; the window list (600 and up) belongs to the MDI area.
class CommandDispatcher {
public:
    using Action = std::function<void()>;
    using WindowAction = std::function<void(DocumentWindow&)>;

    void on(int command, Action action) { m_actions.insert(command, std::move(action)); }
    // A command every document window answers alike, given the window.
    void onWindow(int command, WindowAction action)
    {
        m_windowActions.insert(command, std::move(action));
    }
    // Receives the ids the frame does not handle itself.
    void setForwarder(std::function<void(int)> forward) { m_forward = std::move(forward); }

    void dispatch(int command) const;
    // A command for one document window: what every window does with it,
    // or else what the window's kind does with it.
    void dispatchToWindow(DocumentWindow& window, int command) const;

    // The left panel's emulator buttons act as the Emulator menu's commands.
    static int frameCommand(int command);

private:
    QHash<int, Action> m_actions;
    QHash<int, WindowAction> m_windowActions;
    std::function<void(int)> m_forward;
};
