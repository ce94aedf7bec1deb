#pragma once
#include "shell/subsystem.h"

struct ProjectState;

#include <QObject>
#include <QPointer>

class DebuggerWindow;

// Run in Simulator (Make menu, Ctrl+F9): opens the debugger on the active
// component's last build output, its source window giving the breakpoints
// and the line the run stopped on (through the listing the build wrote).
class SimulatorSubsystem final : public QObject, public Subsystem {
    Q_OBJECT
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandRegistry& commands;
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        FrameWindow& frame;
        Host& host;
        ProjectState& projectState;
    };
    explicit SimulatorSubsystem(const Context& context);
    ~SimulatorSubsystem() override;

    void updateCommandState() override;
    // The debugger window, made on first use.
    DebuggerWindow* debugger();
    void runInSimulator();

private:
    Context m_context;
    QPointer<DebuggerWindow> m_window;
};
