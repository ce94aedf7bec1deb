/*
 * Sets up readout windows and answers their commands, working on the control that
 * EditorKindHandler makes.
 */
#include <app/documents/documentwindow.h>
#include <app/documents/readoutkindhandler.h>
#include <app/editors/editorfonts.h>
#include <app/editors/texteditorsetup.h>

void ReadoutKindHandler::setUp(DocumentWindow& window, const KindContext& context) const
{
    setUpReadout(editor(window), context.settings, context.fonts.readout);
}

// Unlike setUp(), this hands over the whole font set, and EditorKind::Readout tells the shared
// update function which kind of window it has.
void ReadoutKindHandler::applySettings(DocumentWindow& window, const KindContext& context) const
{
    updateEditorWindow(editor(window), EditorKind::Readout, context.fonts, context.settings);
}

bool ReadoutKindHandler::perform(DocumentWindow& window, int command) const
{
    // The readout answers what a text window answers.
    return performTextCommand(editor(window), command);
}
