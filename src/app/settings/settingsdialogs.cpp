/*
 * Runs the two settings dialogs for their menu commands. Each dialog is built on the stack for one
 * run, so it fills from the current settings and unregisters itself after exec() returns.
 */
#include "settings/settingsdialogs.h"
#include "settings/folderbrowser.h"
#include "settings/generalsettingsdialog.h"
#include "settings/pathsdialog.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"

SettingsDialogs::SettingsDialogs(
    ProgramState& state, std::function<void()> applyGeneral, QWidget* owner)
    : m_state(state), m_applyGeneral(std::move(applyGeneral)), m_owner(owner),
      m_nativeBrowser(std::make_unique<NativeFolderBrowser>()), m_browser(m_nativeBrowser.get())
{
}

// Defined here because unique_ptr needs the complete FolderBrowser to delete it.
SettingsDialogs::~SettingsDialogs() = default;

void SettingsDialogs::GeneralSettings()
{
    GeneralSettingsDialog dialog(m_state, m_applyGeneral, m_owner);
    dialog.exec();
}

void SettingsDialogs::PathsAndFolders()
{
    PathsDialog dialog(m_state, *m_browser, m_owner);
    dialog.exec();
}

void SettingsDialogs::registerCommands(CommandDispatcher& dispatcher)
{
    dispatcher.on(Cmd::GeneralSettings, [this] { GeneralSettings(); });
    dispatcher.on(Cmd::PathsAndFolders, [this] { PathsAndFolders(); });
}
