#pragma once
#include <QObject>
#include <QPointer>
#include <app/build/buildhost.h>
#include <app/build/buildinputguard.h>
#include <app/shell/subsystem.h>
#include <core/build/buildall.h>
#include <core/build/buildemulator.h>

class DocumentWindow;
class EditorControl;

// Build All (F9, the toolbar, the right panel's "Go!"), kept responsive
// while it runs: the windows repaint, "Go!" reads "Stop", and Escape or that
// button stops it. A double-click on an error line the assembler printed
// goes to that line of its document, or of the included file it names (one
// inside the project folder), which opens with the error marked.
// Run in Emulator (Ctrl+F5, the Emulator menu, the toolbar) is a build and,
// once it has completed, a mounted start of the emulator that runs the active
// component's output (the project's first component's when the active
// document is none). Debug in Emulator (F5) is the same start under MAME's
// debugger, whose Lua console the emulator keeps connected.
class BuildSubsystem final : public QObject, public Subsystem {
    Q_OBJECT
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandRegistry& commands;
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        Emulator& emulator;
        DocumentFiles& files;
        FrameWindow& frame;
        Host& host;
        LeftPanelModel& leftModel;
        RightPanel& rightPanel;
        Shell& shell;
        ProgramState& state;
    };
    explicit BuildSubsystem(const Context& context);
    ~BuildSubsystem() override;

    BuildAll& build() { return m_build; }
    // The emulator the build stops before it starts and launches after it.
    void setEmulator(BuildEmulator& emulator) { m_build.setEmulator(emulator); }

    // What a double-click on readout line `line` does; false when the line
    // is no error line of the last build.
    bool goToErrorOfReadoutLine(int line);

    void updateCommandState() override;

private:
    void buildAll();
    BuildAll::Outcome runBuild();
    void runInEmulator(bool debug);
    void showRunning(bool running);
    void watchReadout();
    bool goToIncludedError(const BuildAll::ErrorLink& link);
    DocumentWindow* windowOfFile(const QString& path) const;

    Context m_context;
    BuildEmulator m_noEmulator;
    BuildInputGuard m_guard;
    BuildHost m_host;
    BuildAll m_build;
    QPointer<EditorControl> m_watchedReadout;
    // Included files marked since the last build; the next one clears them
    // as it clears its components.
    QList<QPointer<EditorControl>> m_includeMarks;
};
