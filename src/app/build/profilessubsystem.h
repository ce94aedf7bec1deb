#pragma once
#include "shell/subsystem.h"

// The assembler profiles: Configure Assembler, from the Options menu and
// the left panel's "C" button.
class ProfilesSubsystem final : public Subsystem {
public:
    explicit ProfilesSubsystem(SubsystemContext& context);
};
