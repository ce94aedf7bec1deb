#pragma once
#include <app/shell/subsystem.h>
#include <core/shell/commandids.h>

struct CurrentDocumentState;
#include <memory>

class DocumentTabMenu;
class QWidget;

// The Window menu's commands, Go to Left and Right Panel, showing and hiding
// the side panels, and the menu of a document's tab. Every command the frame
// does not handle itself goes to the active document window, and a command
// from a window's own menu to that window.
class WindowsSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandRegistry& commands;
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        FrameWindow& frame;
        LeftPanel& leftPanel;
        RightPanel& rightPanel;
        CurrentDocumentState& current;
    };
    explicit WindowsSubsystem(const Context& context);
    ~WindowsSubsystem() override;

private:
    // Shows or hides a side panel; the document area takes or gives back its width.
    void showPanel(Cmd::Id command, QWidget& panel, bool shown);

    Context m_context;
    std::unique_ptr<DocumentTabMenu> m_tabMenu;
};
