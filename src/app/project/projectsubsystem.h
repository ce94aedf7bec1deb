#pragma once
#include <app/shell/subsystem.h>

// The Project menu's project commands: Open, Create New and Close Project.
class ProjectSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandDispatcher& dispatcher;
        ProjectLifecycle& project;
        RightPanel& rightPanel;
    };
    explicit ProjectSubsystem(const Context& context);
};
