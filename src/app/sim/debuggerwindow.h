#pragma once
// The simulator's debugger: Run, Pause, Step (F11), Step Over (F10) and Run
// to Cursor over one loaded program, breakpoints toggled in the source
// editor's mark column, the line the run stopped on highlighted there, the
// registers, a memory view (read-only while running), the disassembly from
// PC, the text screen and a cycle counter that can be reset. While it runs,
// the CPU gets most of each frame and the views repaint at a steady rate.

#include "sim/listingmap.h"
#include "sim/machine.h"
#include "sim/programimage.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

class EditorControl;
class HexEditor;
class MachineScreenView;
class QAction;
class QLabel;
class QPlainTextEdit;
class RegisterView;
class TextScreenView;
struct SelectionChange;

class DebuggerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DebuggerWindow(QWidget* parent = nullptr);
    ~DebuggerWindow() override;

    // Powers the machine on with the program loaded and called at its exec
    // address; `source` (may be null) is the editor of its source, whose
    // lines `map` ties to addresses.
    void loadProgram(cpu::Cpu kind, const ProgramImage& image, const ListingMap& map,
        EditorControl* source, const QString& name);

    sim::Machine& machine() { return *m_machine; }
    bool isRunning() const { return m_running; }
    const sim::Stop& lastStop() const { return m_lastStop; }

    QAction* runAction() const { return m_run; }
    QAction* pauseAction() const { return m_pause; }
    QAction* stepAction() const { return m_step; }
    QAction* stepOverAction() const { return m_stepOver; }
    QAction* runToCursorAction() const { return m_runToCursor; }
    QAction* resetCyclesAction() const { return m_resetCycles; }

    RegisterView* registerView() const { return m_registers; }
    HexEditor* memoryView() const { return m_memory; }
    QPlainTextEdit* disassemblyView() const { return m_disassembly; }
    TextScreenView* screenView() const { return m_screen; }
    MachineScreenView* machineScreenView() const { return m_screens; }
    QString cycleText() const;

    // Toggles the breakpoint of a source line (0-based, as the editor counts).
    void toggleBreakpoint(int line);

    // Repaints per second while running.
    static constexpr int kFramesPerSecond = 25;

signals:
    // A run, step or pause ended with `stop` (reason None for a pause).
    void stopped(const sim::Stop& stop);

public slots:
    void run();
    void pause();
    void step();
    void stepOver();
    void runToCursor();
    void resetCycles();

private:
    void frame();
    void begin(std::function<sim::Stop(std::uint64_t)> first);
    void finish(const sim::Stop& stop);
    void syncBreakpoints();
    void refresh();
    void refreshDisassembly();
    void refreshMemory();
    void markExecutionLine();
    void setRunningState(bool running);
    void onSourceSelection(const SelectionChange& change);
    void onMemoryEdited();

    std::unique_ptr<sim::Machine> m_machine;
    ListingMap m_map;
    QPointer<EditorControl> m_source;
    QMetaObject::Connection m_sourceConnection;
    int m_executionLine = -1;
    bool m_running = false;
    bool m_refreshingMemory = false;
    sim::Stop m_lastStop;
    QTimer m_frameTimer;
    std::function<sim::Stop(std::uint64_t)> m_firstSlice;

    QAction* m_run;
    QAction* m_pause;
    QAction* m_step;
    QAction* m_stepOver;
    QAction* m_runToCursor;
    QAction* m_resetCycles;
    RegisterView* m_registers;
    HexEditor* m_memory;
    QPlainTextEdit* m_disassembly;
    TextScreenView* m_screen;
    MachineScreenView* m_screens;
    QLabel* m_cycles;
    QLabel* m_status;
};
