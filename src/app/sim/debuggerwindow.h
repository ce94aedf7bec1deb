#pragma once
// The debugger: Run (Continue), Pause, Step (F11), Step Over (F10), Run to
// Cursor and Restart over one program, on the simulator or in the emulator
// (see DebugEngine): breakpoints toggled in the mark column of any
// component's source editor, the line the run stopped on highlighted there,
// the registers, a memory view (read-only while running), the disassembly
// around PC, the text screen and a cycle counter that can be reset. An
// address typed into "Go to" shows its bytes and its code. While the program
// runs, runStatus() tells the frame where it is.

#include <core/debug/debugengine.h>
#include <core/sim/listingmap.h>
#include <core/sim/machine.h>
#include <core/sim/programimage.h>

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class EditorControl;
class EmulatorEngine;
class HexEditor;
class MachineScreenView;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class RegisterView;
class SimulatorEngine;
class TextScreenView;
struct SelectionChange;

// A source the debugger shows lines of: an editor and the listing that ties
// its lines to addresses.
struct DebugSource {
    QPointer<EditorControl> editor;
    ListingMap map;
};

class DebuggerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DebuggerWindow(QWidget* parent = nullptr);
    ~DebuggerWindow() override;

    // The simulator: powers the machine on with the program loaded and
    // called at its exec address; `source` (may be null) is the editor of
    // its source, whose lines `map` ties to addresses.
    void loadProgram(cpu::Cpu kind, const ProgramImage& image, const ListingMap& map,
        EditorControl* source, const QString& name);
    // The emulator, already running the program named `name`.
    void debugInEmulator(std::unique_ptr<EmulatorEngine> engine, const QString& name);
    // The sources whose breakpoints count and whose lines show PC (every
    // component of the project); replaces those given before.
    void setSources(const QList<DebugSource>& sources);

    DebugEngine& engine() { return *m_engine; }
    // The simulator's engine, or null on the emulator.
    SimulatorEngine* simulator() const;
    // The simulated machine (the simulator back end only).
    sim::Machine& machine();
    bool isRunning() const { return m_engine->isRunning(); }
    const sim::Stop& lastStop() const { return m_engine->lastStop(); }

    QAction* runAction() const { return m_run; }
    QAction* pauseAction() const { return m_pause; }
    QAction* stepAction() const { return m_step; }
    QAction* stepOverAction() const { return m_stepOver; }
    QAction* runToCursorAction() const { return m_runToCursor; }
    QAction* restartAction() const { return m_restart; }
    QAction* resetCyclesAction() const { return m_resetCycles; }
    QComboBox* speedBox() const { return m_speed; }
    QLineEdit* goToBox() const { return m_goTo; }

    RegisterView* registerView() const { return m_registers; }
    HexEditor* memoryView() const { return m_memory; }
    QPlainTextEdit* disassemblyView() const { return m_disassembly; }
    TextScreenView* screenView() const { return m_screen; }
    MachineScreenView* machineScreenView() const { return m_screens; }
    QString cycleText() const;
    QString statusText() const;

    // Toggles the breakpoint of a source line (0-based, as the editor counts)
    // in the first source.
    void toggleBreakpoint(int line);
    // Shows `address` in the memory view and the disassembly from there.
    void goToAddress(quint16 address);

    // Rows of the disassembly shown ahead of PC.
    static constexpr int kRowsBeforePc = 4;

signals:
    // A run, step or pause ended with `stop` (reason None for a pause).
    void stopped(const sim::Stop& stop);
    // State, PC and cycles in a line, while running and at each stop.
    void runStatus(const QString& text);
    // The session is over (the emulator ended, did not answer, or was closed).
    void sessionEnded(const QString& why);

public slots:
    void run();
    void pause();
    void step();
    void stepOver();
    void runToCursor();
    void restart();
    void resetCycles();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setEngine(std::unique_ptr<DebugEngine> engine, const QString& name);
    void onStopped(const sim::Stop& stop);
    void onProgress(quint16 pc, quint64 cycles);
    void onEnded(const QString& why);
    void syncBreakpoints();
    void refresh();
    void refreshDisassembly();
    void refreshMemory();
    void markExecutionLine();
    void setRunningState();
    void onSourceSelection(EditorControl* editor, const SelectionChange& change);
    void onMemoryEdited();
    void onGoTo();
    void clearSources();

    std::unique_ptr<DebugEngine> m_engine;
    QString m_name;
    QList<DebugSource> m_sources;
    QList<QMetaObject::Connection> m_sourceConnections;
    QPointer<EditorControl> m_cursorSource; // the one Run to Cursor reads
    QPointer<EditorControl> m_executionEditor;
    int m_executionLine = -1;
    bool m_refreshingMemory = false;
    std::optional<quint16> m_disassemblyOrigin; // set by Go to until the next stop

    QAction* m_run;
    QAction* m_pause;
    QAction* m_step;
    QAction* m_stepOver;
    QAction* m_runToCursor;
    QAction* m_restart;
    QAction* m_resetCycles;
    QComboBox* m_speed;
    QLineEdit* m_goTo;
    RegisterView* m_registers;
    HexEditor* m_memory;
    QPlainTextEdit* m_disassembly;
    TextScreenView* m_screen;
    MachineScreenView* m_screens;
    QLabel* m_cycles;
    QLabel* m_status;
};
