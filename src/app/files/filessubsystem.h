#pragma once
#include <app/shell/subsystem.h>

struct ProjectState;

struct CurrentDocumentState;
#include <QString>

// The File menu (new, open, save, save as, save all, close file, exit), the
// Project menu's component commands, which are only enabled while a project
// is open, and the files double-clicked in the right panel's file browser.
class FilesSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandRegistry& commands;
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        DocumentFiles& files;
        FrameWindow& frame;
        RightPanel& rightPanel;
        Shell& shell;
        CurrentDocumentState& current;
        ProjectState& projectState;
    };
    explicit FilesSubsystem(const Context& context);

    void updateCommandState() override;

private:
    // `asBytes`: in the hex editor, whatever the file is.
    void openFromBrowser(const QString& path, bool asBytes = false);

    Context m_context;
};
