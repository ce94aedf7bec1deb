#pragma once
#include <QObject>
#include <app/documents/documentkindhandler.h>
#include <app/editors/sourceeditorsetup.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/commandregistry.h>
#include <app/shell/fontset.h>
#include <app/shell/subsystem.h>
#include <core/shell/commandline.h>
#include <core/shell/programstate.h>
#include <memory>
#include <vector>

class AppHost;
class DocumentFiles;
class DocumentManager;
class DocumentWindow;
class Emulator;
class FileDialogs;
class FrameMenus;
class FrameProjectView;
class FrameWindow;
class Host;
class LeftPanel;
class LeftPanelModel;
class ProjectLifecycle;
class RightPanel;

// The running program: its state, fonts, frame, panels and documents, from
// start-up to the close sequence.
class Ide : public QObject, public Shell {
    Q_OBJECT
public:
    // With no host given, messages go to real message boxes; with no file
    // dialogs given, the platform's dialogs ask.
    explicit Ide(StartOptions options, Host* host = nullptr, FileDialogs* dialogs = nullptr);
    ~Ide() override;

    // Runs start-up up to the message loop. False when start-up had to stop.
    bool start();

    ProgramState& state() { return m_state; }
    FontSet& fonts() { return m_fonts; }
    Host& host() { return *m_host; }
    FrameWindow* frame() const { return m_frame.get(); }
    FrameMenus* menus() const { return m_menus; }
    CommandRegistry& commands() { return m_commands; }
    LeftPanelModel& leftPanelModel() { return *m_leftModel; }
    LeftPanel* leftPanel() const { return m_leftPanel; }
    RightPanel* rightPanel() const { return m_rightPanel; }
    DocumentManager& documents() { return *m_documents; }
    DocumentFiles& files() { return *m_files; }
    ProjectLifecycle& project() { return *m_project; }
    Emulator& emulator() { return *m_emulator; }
    const CommandDispatcher& dispatcher() const { return m_dispatcher; }
    QString programFolder() const { return m_state.tools.program_folder; }
    // The subsystem of that type, or nullptr; for tests that answer its dialogs.
    template <class T> T* subsystem() const
    {
        for (const auto& s : m_subsystems)
            if (auto* found = dynamic_cast<T*>(s.get()))
                return found;
        return nullptr;
    }

    // Shell
    void writeIni() override;
    void applyWindowSettings() override;
    void restartBackupTimer() override;
    void applyCommandRules() override;
    void updateEditorWindows() override;
    void saveAll() override;

    void enableToolCommands();
    // A tick of timer 0. It is let pass while a project is being read or
    // closed, and while the backup before it still waits for the user (a
    // Save As or a failed save's message): the tick comes in through that
    // dialog's own event loop.
    void timedBackup();

    // What closing the frame does, in its order.
    void closeSequence();

    // The period of timer 0 for a backup_timer value; 0 means no timer.
    static int backupPeriodMs(uint32_t backupTimer);

private:
    QString resolveProgramFolder() const;
    void createFrame();
    // Each subsystem registers its commands and its menu-state rule.
    void createSubsystems();
    void configureNewWindow(DocumentWindow& window);
    void applyEditorSettings(DocumentWindow& window);
    void makeFontsFromSettings();
    void makeDefaultFonts();
    void openGreetingFiles();
    KindContext kindContext();

    StartOptions m_options;
    ProgramState m_state;
    // Declared before the frame: the frame lets go of the actions first.
    CommandRegistry m_commands;
    std::unique_ptr<AppHost> m_ownHost;
    Host* m_host;
    std::unique_ptr<FileDialogs> m_ownDialogs;
    FileDialogs* m_dialogs;
    FontSet m_fonts;
    std::unique_ptr<LeftPanelModel> m_leftModel;
    std::unique_ptr<FrameWindow> m_frame;
    LeftPanel* m_leftPanel = nullptr;
    RightPanel* m_rightPanel = nullptr;
    FrameMenus* m_menus = nullptr;
    DocumentManager* m_documents = nullptr;
    DocumentFiles* m_files = nullptr;
    std::unique_ptr<FrameProjectView> m_projectView;
    ProjectLifecycle* m_project = nullptr;
    CommandDispatcher m_dispatcher;
    // The line the fold-mark upkeep last walked to, one for all source windows.
    FoldWalkState m_foldWalk;
    std::unique_ptr<Emulator> m_emulator;
    std::vector<std::unique_ptr<Subsystem>> m_subsystems;
    bool m_backupRunning = false;
    bool m_settingsUnsaved = false; // the last settings write failed and was reported
};
