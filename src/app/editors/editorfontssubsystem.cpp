/*
 * Ties the font commands to chooseEditorFont: a menu command brings a fixed role, a window's own
 * command asks the window's handler for its role, and both go through chooseFont, which has the
 * shell update the windows afterwards.
 */
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorfontssubsystem.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <core/settings/settings.h>
#include <core/shell/commandids.h>

EditorFontsSubsystem::EditorFontsSubsystem(const Context& context) : m_context(context)
{
    CommandDispatcher& dispatcher = context.dispatcher;
    // The role is captured by value, as the loop variable is gone when a command arrives; `this`
    // must still be alive then.
    for (const auto& [command, role] : {std::pair{Cmd::CodeEditorFont, FontRole::Code},
             std::pair{Cmd::HexEditorFont, FontRole::Hex},
             std::pair{Cmd::TextEditorFont, FontRole::Text},
             std::pair{Cmd::ReadoutFont, FontRole::Readout}})
        dispatcher.on(command, [this, role] { chooseFont(role); });
    // A window's own menu sends the code font's id as its "Change Font".
    dispatcher.onWindow(Cmd::CodeEditorFont,
        [this](DocumentWindow& window) { chooseFont(window.handler().fontRole()); });
}

void EditorFontsSubsystem::chooseFont(FontRole role)
{
    chooseEditorFont(role, m_context.settings, m_context.fonts, m_dialog, &m_context.frame,
        [this] { m_context.shell.applyWindowSettings(); });
}
