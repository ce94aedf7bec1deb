/*
 * Puts a disk view into a document window and starts it on the image named by the window's
 * caption. The view does the reading and changing of the disk; this code supplies services, font,
 * disk type and write permission.
 */
#include <QTableWidget>
#include <app/disks/diskview.h>
#include <app/documents/diskkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/searchtargets.h>
#include <app/shell/fontset.h>
#include <core/disks/diskimage.h>
#include <core/project/projectstate.h>
#include <core/settings/settings.h>

DiskView& DiskKindHandler::view(const DocumentWindow& window)
{
    return *static_cast<DiskView*>(window.control());
}

QWidget* DiskKindHandler::makeControl(DocumentWindow& window) const
{
    return new DiskView(&window);
}

void DiskKindHandler::setUp(DocumentWindow& window, const KindContext& context) const
{
    DiskView& disk = view(window);
    // Comes before openImage(), which starts reading in the background and needs the imgtool path
    // by then.
    disk.setServices(context.host, context.settings.mess_imgtool_pathname, context.dialogOwner);
    applySettings(window, context);
    // The caption is the image's full path. A disk of the project is the
    // project's to change; any other is only looked at until the user says
    // otherwise.
    const QString path = window.caption();
    const ProjectState none;
    // With no project open, the empty one stands in, so both calls below get a valid reference;
    // neither branch copies a project.
    const ProjectState& project = context.project ? *context.project : none;
    disk.openImage(path, diskTypeForImage(path, project), isInsideProject(path, project));
}

void DiskKindHandler::applySettings(DocumentWindow& window, const KindContext& context) const
{
    view(window).table()->setFont(context.fonts.code.value_or(EditorControl::defaultEditorFont()));
}

bool DiskKindHandler::perform(DocumentWindow&, int) const
{
    // Reports each command as unanswered, since the view carries its own actions.
    return false;
}

std::unique_ptr<SearchTarget> DiskKindHandler::searchTarget(DocumentWindow& window) const
{
    return gridSearchTarget(*view(window).table());
}
