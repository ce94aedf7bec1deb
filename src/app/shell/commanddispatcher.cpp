/*
 * Routes command ids through two tables of actions. For the frame, dispatch first turns a panel id
 * into its menu id, then runs the action registered for it or hands the id to the forwarder. For
 * one document window, dispatchToWindow tries the action shared by all windows before the handler
 * of the window's own kind.
 */
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/shell/commanddispatcher.h>
#include <core/shell/commandids.h>
#include <utility>

namespace {

// The left panel's emulator buttons and the Emulator menu commands they act as.
constexpr std::pair<Cmd::Id, Cmd::Id> kPanelCommands[] = {
    {Cmd::PanelStartEmulator, Cmd::StartEmulator},
    {Cmd::PanelStartEmulatorMounted, Cmd::StartEmulatorMounted},
    {Cmd::PanelStopEmulator, Cmd::StopEmulator},
};

} // namespace

int CommandDispatcher::frameCommand(int command)
{
    for (const auto& [panel, menu] : kPanelCommands)
        if (command == panel)
            return menu;
    return command;
}

void CommandDispatcher::dispatch(int command) const
{
    command = frameCommand(command);
    if (const auto action = m_actions.constFind(command); action != m_actions.cend()) {
        (*action)();
        return;
    }
    // Without an action of their own, ids from FirstWindowListId up are dropped here, as is any id
    // while no forwarder is set.
    if (command < Cmd::FirstWindowListId && m_forward)
        m_forward(command);
}

void CommandDispatcher::dispatchToWindow(DocumentWindow& window, int command) const
{
    if (const auto action = m_windowActions.constFind(command); action != m_windowActions.cend()) {
        (*action)(window);
        return;
    }
    window.handler().perform(window, command);
}
