#pragma once

class CommandDispatcher;
class Host;
struct Settings;

// The Tools menu's serial link test ("CoCo Tethra"), through the port the
// serial_port setting names.
class SerialLink {
public:
    SerialLink(const Settings& settings, Host& host) : m_settings(settings), m_host(host) { }
    void registerCommands(CommandDispatcher& dispatcher);

private:
    const Settings& m_settings;
    Host& m_host;
};
