/*
 * Applies fonts and settings to the editor control made by EditorKindHandler, and passes commands
 * to performTextCommand(), which readout windows use too.
 */
#include <app/documents/documentwindow.h>
#include <app/documents/textkindhandler.h>
#include <app/editors/editorfonts.h>
#include <app/editors/texteditorsetup.h>

// Going through editor() ends the window's wait: a control not made yet is made here.
void TextKindHandler::setUp(DocumentWindow& window, const KindContext& context) const
{
    setUpTextEditor(editor(window), context.settings, context.fonts.text);
}

void TextKindHandler::applySettings(DocumentWindow& window, const KindContext& context) const
{
    updateEditorWindow(editor(window), EditorKind::Text, context.fonts, context.settings);
}

bool TextKindHandler::perform(DocumentWindow& window, int command) const
{
    return performTextCommand(editor(window), command);
}
