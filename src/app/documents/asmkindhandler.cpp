/*
 * Forwards setup, settings changes and commands for a source window to the source editor
 * functions, fetching the editor from the window on each call, so one handler can serve many
 * windows.
 */
#include <app/documents/asmkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorfonts.h>
#include <app/editors/sourceeditorsetup.h>

void AsmKindHandler::setUp(DocumentWindow& window, const KindContext& context) const
{
    setUpSourceEditor(editor(window), context.settings, context.fonts.code, context.foldWalk);
}

void AsmKindHandler::applySettings(DocumentWindow& window, const KindContext& context) const
{
    updateEditorWindow(editor(window), EditorKind::Source, context.fonts, context.settings);
}

bool AsmKindHandler::perform(DocumentWindow& window, int command) const
{
    return performSourceCommand(editor(window), command);
}
