/*
 * Binds the Tools menu's link test to one packet, looking up the port name at each run.
 */
#include "seriallink/seriallink.h"
#include "seriallink/seriallinktest.h"
#include "settings/settings.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"

void SerialLink::registerCommands(CommandDispatcher& dispatcher)
{
    dispatcher.on(Cmd::CocoTethra, [this] { SendTestPacket(m_settings.serial_port, m_host); });
}
