#include "seriallink/seriallinksubsystem.h"
#include "seriallink/seriallinktest.h"
#include "settings/settings.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/commandregistry.h"

SerialLinkSubsystem::SerialLinkSubsystem(const Context& context) : m_context(context)
{
    context.dispatcher.on(
        Cmd::CocoTethra, [context] { SendTestPacket(context.settings.serial_port, context.host); });
}

void SerialLinkSubsystem::updateCommandState()
{
    m_context.commands.setEnabled(
        Cmd::CocoTethra, SerialPortExists(m_context.settings.serial_port));
}
