#include "project/projectsubsystem.h"
#include "project/projectlifecycle.h"
#include "project/rightpanel.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/framewindow.h"

ProjectSubsystem::ProjectSubsystem(const Context& context)
{
    ProjectLifecycle& project = context.project;
    RightPanel& right = context.rightPanel;
    context.dispatcher.on(Cmd::OpenProject, [&project, &right] {
        project.OpenProject(QString());
        RedrawWnd(&right, true);
    });
    context.dispatcher.on(Cmd::CreateNewProject, [&project] { project.runCreateDialog(); });
    context.dispatcher.on(Cmd::CloseProject, [&project] { project.CloseProject(); });
}
