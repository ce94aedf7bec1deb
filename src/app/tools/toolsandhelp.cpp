/*
 * Connects the tool, colour and About commands to the functions that carry them out. Both colour
 * choosers work on the same m_colours, so what one leaves there the next one starts from.
 */
#include "tools/toolsandhelp.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/toollaunch.h"
#include "tools/aboutdialog.h"
#include "tools/desktoplauncher.h"
#include "tools/systemcolourdialog.h"

ToolsAndHelp::ToolsAndHelp(const ProgramState& state, Host& host, QWidget* owner,
    ShellLauncher* launcher, ColourDialog* colours)
    : m_state(state), m_host(host), m_owner(owner)
{
    // A launcher or dialog passed in is borrowed and must outlive this object; a null one is
    // replaced by a desktop version owned here.
    if (!launcher) {
        m_ownLauncher = std::make_unique<DesktopLauncher>();
        launcher = m_ownLauncher.get();
    }
    m_launcher = launcher;
    if (!colours) {
        m_ownColourDialog = std::make_unique<SystemColourDialog>(owner);
        colours = m_ownColourDialog.get();
    }
    m_colourDialog = colours;
}

ToolsAndHelp::~ToolsAndHelp() = default;

void ToolsAndHelp::launch(int command)
{
    LaunchTool(command, m_state, *m_launcher, m_host);
}

void ToolsAndHelp::chooseColour()
{
    RunColourChooser(m_colours, *m_colourDialog, m_host);
}

void ToolsAndHelp::choosePalette()
{
    RunPaletteChooser(m_colours, *m_colourDialog, m_host);
}

void ToolsAndHelp::about()
{
    AboutDialog dialog(m_owner);
    dialog.exec();
}

void ToolsAndHelp::registerCommands(CommandDispatcher& dispatcher)
{
    // The command is captured by value, since the loop variable is gone when the handler runs.
    for (const int command : launchCommands())
        dispatcher.on(command, [this, command] { launch(command); });
    dispatcher.on(Cmd::RgbColorChooser, [this] { chooseColour(); });
    dispatcher.on(Cmd::RgbPaletteChooser, [this] { choosePalette(); });
    dispatcher.on(Cmd::About, [this] { about(); });
}
