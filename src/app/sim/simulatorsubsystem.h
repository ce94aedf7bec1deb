#pragma once
#include "shell/subsystem.h"

#include <QObject>
#include <QPointer>

class DebuggerWindow;

// Run in Simulator (Make menu, Ctrl+F9): opens the debugger on the active
// component's last build output, its source window giving the breakpoints
// and the line the run stopped on (through the listing the build wrote).
class SimulatorSubsystem final : public QObject, public Subsystem {
    Q_OBJECT
public:
    explicit SimulatorSubsystem(SubsystemContext& context);
    ~SimulatorSubsystem() override;

    void updateCommandState() override;
    // The debugger window, made on first use.
    DebuggerWindow* debugger();
    void runInSimulator();

private:
    SubsystemContext& m_context;
    QPointer<DebuggerWindow> m_window;
};
