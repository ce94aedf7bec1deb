/*
 * Adapts the frame, the right panel and the shell to ProjectView, so that its callers reach all
 * three through one interface.
 */
#pragma once
#include <app/project/projectview.h>

class FrameWindow;
class RightPanel;
class Shell;

// The frame as the project lifecycle sees it.
class FrameProjectView final : public ProjectView {
public:
    FrameProjectView(FrameWindow& frame, RightPanel& right, Shell& shell)
        : m_frame(frame), m_right(right), m_shell(shell)
    {
    }

    void setFrameCaption(const QString& text) override;
    void redrawFrame() override;
    void redrawRightPanel() override;
    void applyCommandRules() override;
    QWidget* dialogOwner() override;

private:
    // Held by reference and not owned: all three must outlive this view.
    FrameWindow& m_frame;
    RightPanel& m_right;
    Shell& m_shell;
};
