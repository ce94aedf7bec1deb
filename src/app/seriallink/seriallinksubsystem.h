#pragma once
#include "shell/subsystem.h"

// The Tools menu's serial link test ("CoCo Tethra"), through the port the
// serial_port setting names; offered while that names a serial device there is.
class SerialLinkSubsystem final : public Subsystem {
public:
    explicit SerialLinkSubsystem(SubsystemContext& context);
    void enableToolCommands() override { updateCommandState(); }
    void updateCommandState() override;

private:
    SubsystemContext& m_context;
};
