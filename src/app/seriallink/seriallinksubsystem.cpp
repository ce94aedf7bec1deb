/*
 * Binds the link test command to the context by reference, so the context must outlive the
 * registered handler.
 */
#include "seriallink/seriallinksubsystem.h"
#include "seriallink/seriallinktest.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/programstate.h"

SerialLinkSubsystem::SerialLinkSubsystem(SubsystemContext& context)
{
    context.dispatcher.on(Cmd::CocoTethra,
        [&context] { SendTestPacket(context.state.settings.serial_port, context.host); });
}
