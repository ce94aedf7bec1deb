#pragma once
#include "shell/subsystem.h"

// The Window menu's commands and Go to Left and Right Panel. Every command
// the frame does not handle itself goes to the active document window, and
// a command from a window's own menu to that window.
class WindowsSubsystem final : public Subsystem {
public:
    explicit WindowsSubsystem(SubsystemContext& context);
};
