#include "build/profilessubsystem.h"
#include "build/sourceprocessordialog.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/framewindow.h"

ProfilesSubsystem::ProfilesSubsystem(const Context& context)
{
    context.dispatcher.on(Cmd::ConfigureAssembler, [context] {
        SourceProcessorDialog::configure(
            context.state, context.leftModel, context.dialogs, context.host, &context.frame);
    });
}
