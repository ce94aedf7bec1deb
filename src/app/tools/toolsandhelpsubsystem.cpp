/*
 * Connects the Tools and Help commands to their actions. The constructor registers a handler for
 * each command, and each handler calls a method that hands the context, launcher or colour state
 * to a free function or a dialog.
 */
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <app/tools/aboutdialog.h>
#include <app/tools/desktoplauncher.h>
#include <app/tools/systemcolourdialog.h>
#include <app/tools/toolsandhelpsubsystem.h>
#include <core/shell/commandids.h>
#include <core/shell/toollaunch.h>

ToolsAndHelpSubsystem::ToolsAndHelpSubsystem(const Context& context)
    : m_context(context), m_launcher(std::make_unique<DesktopLauncher>()),
      m_systemColourDialog(std::make_unique<SystemColourDialog>(&context.frame)),
      m_colourDialog(m_systemColourDialog.get())
{
    // The handlers capture this, so the dispatcher must not call them after the subsystem is gone.
    // The command number is captured by value because the loop variable ends with each turn.
    for (const int command : launchCommands())
        context.dispatcher.on(command, [this, command] { launch(command); });
    context.dispatcher.on(Cmd::RgbColorChooser, [this] { chooseColour(); });
    context.dispatcher.on(Cmd::RgbPaletteChooser, [this] { choosePalette(); });
    context.dispatcher.on(Cmd::About, [this] { about(); });
}

// Defined here because unique_ptr needs the complete ShellLauncher to delete it, and the header
// only declares that class.
ToolsAndHelpSubsystem::~ToolsAndHelpSubsystem() = default;

void ToolsAndHelpSubsystem::launch(int command)
{
    launchTool(command, m_context.state, *m_launcher, m_context.host);
}

void ToolsAndHelpSubsystem::chooseColour()
{
    runColourChooser(m_colours, *m_colourDialog, m_context.host);
}

void ToolsAndHelpSubsystem::choosePalette()
{
    runPaletteChooser(m_colours, *m_colourDialog, m_context.host);
}

void ToolsAndHelpSubsystem::about()
{
    AboutDialog dialog(&m_context.frame);
    dialog.exec();
}
