#pragma once
#include "shell/colourchooser.h"
#include <memory>

class ColourDialog;
class CommandDispatcher;
class Host;
class QWidget;
class ShellLauncher;
struct ProgramState;

// The Tools and Help menus: outside tools and help documents started
// without waiting, the two colour choosers and the About box.
class ToolsAndHelp {
public:
    // With no launcher or colour dialog given, the desktop's are used.
    ToolsAndHelp(const ProgramState& state, Host& host, QWidget* owner,
        ShellLauncher* launcher = nullptr, ColourDialog* colours = nullptr);
    ~ToolsAndHelp();

    // Opens or starts what a Tools or Help command names.
    void launch(int command);
    void chooseColour();
    void choosePalette();
    void about();
    // The launch commands, the colour choosers and About.
    void registerCommands(CommandDispatcher& dispatcher);

    const ColourChooserState& colourState() const { return m_colours; }

private:
    const ProgramState& m_state;
    Host& m_host;
    QWidget* m_owner;
    std::unique_ptr<ShellLauncher> m_ownLauncher;
    ShellLauncher* m_launcher;
    std::unique_ptr<ColourDialog> m_ownColourDialog;
    ColourDialog* m_colourDialog;
    ColourChooserState m_colours;
};
