#pragma once
#include <QString>

class QWidget;

// What opening, creating and closing a project shows outside the documents:
// the frame's caption, the panels redrawn, the menus and windows brought up
// to date. The frame gives it; tests record it.
class ProjectView {
public:
    virtual ~ProjectView() = default;
    // "Zephra IDE", or "Zephra IDE - " + text.
    virtual void setFrameCaption(const QString& text) = 0;
    // Repaints the frame at once, after a dialog closed over it.
    virtual void redrawFrame() = 0;
    // Repaints the right panel with its Loaded Files.
    virtual void redrawRightPanel() = 0;
    // The menu state after the project changed: every subsystem's rule.
    virtual void applyCommandRules() = 0;
    // The owner of the project dialogs; null for none.
    virtual QWidget* dialogOwner() = 0;
};
