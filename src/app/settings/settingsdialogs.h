#pragma once
#include <functional>
#include <memory>

class CommandDispatcher;
class FolderBrowser;
class QWidget;
struct ProgramState;

// The Options menu's General Settings and Paths and Folders, run modally
// over the frame.
class SettingsDialogs {
public:
    // `applyGeneral` runs after OK in General Settings: it applies the tab
    // strip style and the editor settings and writes the settings file.
    SettingsDialogs(ProgramState& state, std::function<void()> applyGeneral, QWidget* owner);
    ~SettingsDialogs();

    void GeneralSettings();
    void PathsAndFolders();
    void registerCommands(CommandDispatcher& dispatcher);

    // Tests answer the folder browser themselves.
    void setFolderBrowser(FolderBrowser* browser) { m_browser = browser; }

private:
    ProgramState& m_state;
    std::function<void()> m_applyGeneral;
    QWidget* m_owner;
    std::unique_ptr<FolderBrowser> m_nativeBrowser;
    FolderBrowser* m_browser;
};
