/*
 * Opens the two settings dialogs on their menu commands, each built on the stack and run modally,
 * so a handler returns only once its dialog has closed. General Settings gets a callback to
 * applyGeneralSettings, which carries the state's settings on to the frame and the shell; Paths
 * and Folders gets the folder browser in use instead.
 */
#include <app/documents/documentarea.h>
#include <app/settings/folderbrowser.h>
#include <app/settings/generalsettingsdialog.h>
#include <app/settings/pathsdialog.h>
#include <app/settings/settingsdialogssubsystem.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>

SettingsDialogsSubsystem::SettingsDialogsSubsystem(const Context& context)
    : m_context(context), m_nativeBrowser(std::make_unique<NativeFolderBrowser>()),
      m_browser(m_nativeBrowser.get())
{
    // Both actions capture this, so the subsystem must still exist whenever the dispatcher runs
    // them.
    context.dispatcher.on(Cmd::GeneralSettings, [this] { generalSettings(); });
    context.dispatcher.on(Cmd::PathsAndFolders, [this] { pathsAndFolders(); });
}

SettingsDialogsSubsystem::~SettingsDialogsSubsystem() = default;

void SettingsDialogsSubsystem::generalSettings()
{
    GeneralSettingsDialog dialog(
        m_context.state, [this] { applyGeneralSettings(); }, &m_context.frame);
    dialog.exec();
}

void SettingsDialogsSubsystem::pathsAndFolders()
{
    // m_browser is read at each opening, so a replaced browser counts from the next dialog on.
    PathsDialog dialog(m_context.state, *m_browser, &m_context.frame);
    dialog.exec();
}

void SettingsDialogsSubsystem::applyGeneralSettings()
{
    const Settings& settings = m_context.state.settings;
    m_context.frame.documentArea()->placeMdiClient(settings.multirow_tabs, settings.colored_tabs);
    m_context.shell.updateEditorWindows();
    m_context.shell.writeIni();
}
