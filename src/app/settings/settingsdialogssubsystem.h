#pragma once
#include <app/shell/subsystem.h>
#include <memory>

class FolderBrowser;

// The Options menu's General Settings and Paths and Folders, run modally
// over the frame.
class SettingsDialogsSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandDispatcher& dispatcher;
        FrameWindow& frame;
        Shell& shell;
        ProgramState& state;
    };
    explicit SettingsDialogsSubsystem(const Context& context);
    ~SettingsDialogsSubsystem() override;

    void generalSettings();
    void pathsAndFolders();

    // Tests answer the folder browser themselves.
    void setFolderBrowser(FolderBrowser* browser) { m_browser = browser; }

private:
    // After OK in General Settings: the tab strip's style, every window's
    // settings and the backup timer, then the settings file.
    void applyGeneralSettings();

    Context m_context;
    std::unique_ptr<FolderBrowser> m_nativeBrowser;
    FolderBrowser* m_browser;
};
