/*
 * Binds the menu command to sending one test packet; the handler's copied context holds
 * references, so each click reads the port set at that moment. The command is enabled only while
 * that port exists.
 */
#include <app/seriallink/seriallinksubsystem.h>
#include <app/seriallink/seriallinktest.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/commandregistry.h>
#include <core/settings/settings.h>
#include <core/shell/commandids.h>

SerialLinkSubsystem::SerialLinkSubsystem(const Context& context) : m_context(context)
{
    context.dispatcher.on(
        Cmd::CocoTethra, [context] { sendTestPacket(context.settings.serial_port, context.host); });
}

void SerialLinkSubsystem::updateCommandState()
{
    m_context.commands.setEnabled(
        Cmd::CocoTethra, serialPortExists(m_context.settings.serial_port));
}
