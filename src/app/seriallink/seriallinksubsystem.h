#pragma once
#include "shell/subsystem.h"

// The Tools menu's serial link test ("CoCo Tethra"), through the port the
// serial_port setting names.
class SerialLinkSubsystem final : public Subsystem {
public:
    explicit SerialLinkSubsystem(SubsystemContext& context);
};
