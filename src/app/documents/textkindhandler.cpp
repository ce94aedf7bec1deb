/*
 * Sets up and updates a plain text editor: set-up passes the text font alone, a settings change
 * passes all fonts with EditorKind::Text, and commands go to the shared text command function.
 */
#include "documents/textkindhandler.h"
#include "documents/documentwindow.h"
#include "editors/editorfonts.h"
#include "editors/texteditorsetup.h"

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
