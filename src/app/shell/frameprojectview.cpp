/*
 * Passes each request of the project view straight on to the frame, the right panel or the shell,
 * and names the frame as the owner of dialogs.
 */
#include <app/project/rightpanel.h>
#include <app/shell/frameprojectview.h>
#include <app/shell/framewindow.h>
#include <app/shell/subsystem.h>

void FrameProjectView::setFrameCaption(const QString& text)
{
    m_frame.setFrameCaption(text);
}

void FrameProjectView::redrawFrame()
{
    m_frame.repaint();
}

void FrameProjectView::redrawRightPanel()
{
    redrawWnd(&m_right, true);
}

void FrameProjectView::applyCommandRules()
{
    m_shell.applyCommandRules();
}

QWidget* FrameProjectView::dialogOwner()
{
    return &m_frame;
}
