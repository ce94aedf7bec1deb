/*
 * Connects three menu commands to the project lifecycle; the handlers stay registered after the
 * constructor returns.
 */
#include <app/project/projectlifecycle.h>
#include <app/project/projectsubsystem.h>
#include <app/project/rightpanel.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <core/shell/commandids.h>

ProjectSubsystem::ProjectSubsystem(const Context& context)
{
    ProjectLifecycle& project = context.project;
    RightPanel& right = context.rightPanel;
    // These capture the objects behind the references, not the local names, so they stay valid
    // while those objects live.
    context.dispatcher.on(Cmd::OpenProject, [&project, &right] {
        project.openProject(QString());
        redrawWnd(&right, true);
    });
    context.dispatcher.on(Cmd::CreateNewProject, [&project] { project.runCreateDialog(); });
    context.dispatcher.on(Cmd::CloseProject, [&project] { project.closeProject(); });
}
