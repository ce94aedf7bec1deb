#include "shell/commanddispatcher.h"
#include "shell/commandids.h"

int CommandDispatcher::frameCommand(int command)
{
    switch (command) {
    case Cmd::PanelStartEmulator: return Cmd::StartEmulator;
    case Cmd::PanelStartEmulatorMounted: return Cmd::StartEmulatorMounted;
    case Cmd::PanelStopEmulator: return Cmd::StopEmulator;
    default: return command;
    }
}

void CommandDispatcher::dispatch(int command) const
{
    command = frameCommand(command);
    if (const auto action = m_actions.constFind(command); action != m_actions.cend()) {
        (*action)();
        return;
    }
    if (command < Cmd::FirstWindowListId && m_forward)
        m_forward(command);
}
