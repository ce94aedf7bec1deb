#pragma once
#include "shell/subsystem.h"

// The Project menu's project commands: Open, Create New and Close Project.
class ProjectSubsystem final : public Subsystem {
public:
    explicit ProjectSubsystem(SubsystemContext& context);
};
