#pragma once
#include <QObject>
#include <app/build/buildinputguard.h>
#include <app/emulator/systempictures.h>
#include <app/shell/subsystem.h>

class Emulator;

// The emulator: Start M.E.S.S., Start M.E.S.S. Mounted and Stop M.E.S.S.
// (Emulator menu, toolbar, keys and the left panel's "B", "M" and "S"),
// M.E.S.S. Options, the picture of the selected system in the left panel,
// and the stop when the main window closes. Build All reaches the same
// emulator through the context. While an emulator that was asked to close
// is waited for, the windows repaint with the user's input kept out, and
// Escape ends the emulator without waiting longer. A mounted start before
// anything was built in this run says so and offers to build first.
class EmulatorSubsystem final : public QObject, public Subsystem {
    Q_OBJECT
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        FileDialogs& dialogs;
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        Emulator& emulator;
        FrameWindow& frame;
        Host& host;
        LeftPanelModel& leftModel;
        LeftPanel& leftPanel;
        ProgramState& state;
    };
    explicit EmulatorSubsystem(const Context& context);
    ~EmulatorSubsystem() override;

    void closing() override;

    // Start M.E.S.S. (mounted = false) and Start M.E.S.S. Mounted.
    void start(bool mounted);
    SystemPictures& pictures() { return m_pictures; }

private:
    // Before a mounted start with nothing built yet: says so and offers to
    // build; false when the start is done (by the build) or not to be made.
    bool offerBuild();
    void showSelectedSystem();
    bool whileWaiting();

    Context m_context;
    SystemPictures m_pictures;
    BuildInputGuard m_waitGuard;
    bool m_waitEndAsked = false;
};
