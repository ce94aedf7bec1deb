#include "seriallink/seriallinksubsystem.h"
#include "seriallink/seriallinktest.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/commandregistry.h"
#include "shell/programstate.h"

SerialLinkSubsystem::SerialLinkSubsystem(SubsystemContext& context) : m_context(context)
{
    context.dispatcher.on(Cmd::CocoTethra,
        [&context] { SendTestPacket(context.state.settings.serial_port, context.host); });
}

void SerialLinkSubsystem::updateCommandState()
{
    m_context.commands.setEnabled(
        Cmd::CocoTethra, SerialPortExists(m_context.state.settings.serial_port));
}
