/*
 * Binds the Configure Assembler command to the modal profile dialog; the handler holds a copy of
 * the context, whose references must outlive it.
 */
#include <app/build/profilessubsystem.h>
#include <app/build/sourceprocessordialog.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <core/shell/commandids.h>

ProfilesSubsystem::ProfilesSubsystem(const Context& context)
{
    context.dispatcher.on(Cmd::ConfigureAssembler, [context] {
        SourceProcessorDialog::configure(
            context.state, context.leftModel, context.dialogs, context.host, &context.frame);
    });
}
