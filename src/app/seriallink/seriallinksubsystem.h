#pragma once
#include <app/shell/subsystem.h>

struct Settings;

// The Tools menu's serial link test ("CoCo Tethra"), through the port the
// serial_port setting names; offered while that names a serial device there is.
class SerialLinkSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandRegistry& commands;
        CommandDispatcher& dispatcher;
        Host& host;
        Settings& settings;
    };
    explicit SerialLinkSubsystem(const Context& context);
    void enableToolCommands() override { updateCommandState(); }
    void updateCommandState() override;

private:
    Context m_context;
};
