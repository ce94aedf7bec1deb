/*
 * Passes setup, settings changes and commands of a source window on to shared editor functions,
 * each given the window's editor control. The handler keeps nothing itself: fonts, settings and
 * fold-walk state come in with the context.
 */
#include "documents/asmkindhandler.h"
#include "documents/documentwindow.h"
#include "editors/editorfonts.h"
#include "editors/sourceeditorsetup.h"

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
