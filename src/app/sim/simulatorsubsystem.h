#pragma once
#include <app/shell/subsystem.h>
#include <app/sim/debuggerwindow.h>

#include <QObject>
#include <QPointer>

class EmulatorConsole;
struct DocumentRecord;
struct ProjectState;
struct Settings;

// The debugger window, on either engine: Run in Simulator (Make menu,
// Ctrl+F9) opens it on the active component's last build output, and Debug
// in Emulator on the emulator it started. Every component's source window
// gives breakpoints and the line the run stopped on (through the listing the
// build wrote beside its output). The window is a tool window of the frame:
// above it, yet never taking the keyboard from the editor. While a program
// runs, the frame's status bar shows where.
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
        // The emulator's name for the readout.
        const Settings& settings;
        // Debug in Emulator hands its started session to the debugger window.
        Emulator& emulator;
    };
    explicit SimulatorSubsystem(const Context& context);
    ~SimulatorSubsystem() override;

    void updateCommandState() override;
    void closing() override;
    // The debugger window, made on first use.
    DebuggerWindow* debugger();
    void runInSimulator();
    // Opens the debugger on an emulator started to debug the component.
    void debugInEmulator(EmulatorConsole& console);

private:
    // The source and listing of every component, `first` (may be null) first.
    QList<DebugSource> componentSources(const DocumentRecord* first) const;
    QString outputPath(const DocumentRecord& record) const;
    void showDebugger();

    Context m_context;
    QPointer<DebuggerWindow> m_window;
};
