#pragma once
#include <app/shell/subsystem.h>

// The assembler profiles: Configure Assembler, from the Options menu and
// the left panel's "C" button.
class ProfilesSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        FileDialogs& dialogs;
        CommandDispatcher& dispatcher;
        FrameWindow& frame;
        Host& host;
        LeftPanelModel& leftModel;
        ProgramState& state;
    };
    explicit ProfilesSubsystem(const Context& context);
};
