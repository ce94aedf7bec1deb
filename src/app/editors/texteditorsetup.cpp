/*
 * Prepares the editor control for text windows and for the readout, and routes their commands.
 * Both setups give the editor a menu without error entries and share the tab width rule of the
 * source editor. Neither sets up word lists, folding blocks or fold marks, as setUpSourceEditor
 * does.
 */
#include <app/editors/texteditorsetup.h>

#include <app/editors/editorcontrol.h>
#include <app/editors/sourceeditorsetup.h>
#include <core/settings/settings.h>
#include <core/shell/commandids.h>

void setUpTextEditor(
    EditorControl& editor, const Settings& settings, const std::optional<QFont>& textFont)
{
    editor.addStyleBits(EditorControl::kNoFoldingButtons | EditorControl::kNoHighlighting);
    editor.setEditorFont(textFont.value_or(EditorControl::defaultEditorFont()));
    editor.setTabWidth(editorTabWidth(settings));
    editor.setLineNumberWidth(kEditorLineNumberWidth);
    editor.setAutoIndent(settings.editor_auto_indent);
    // The colours are read, changed and written back, so every colour but the background stays as
    // the editor had it.
    EditorColours colours = editor.colours();
    colours.background = fromColorRef(kTextBackgroundColorRef);
    editor.setColours(colours);
    editor.emptyUndoBuffer();
    editor.setContextMenu(makeTextContextMenu(&editor));
}

void setUpReadout(
    EditorControl& editor, const Settings& settings, const std::optional<QFont>& readoutFont)
{
    editor.dropStyleBytes();
    editor.emptyUndoBuffer();
    editor.addStyleBits(EditorControl::kNoLineNumbers | EditorControl::kNoFoldingButtons |
        EditorControl::kNoHighlighting);
    EditorColours colours = editor.colours();
    colours.background = fromColorRef(kReadoutBackgroundColorRef);
    editor.setColours(colours);
    editor.setEditorFont(readoutFont.value_or(EditorControl::defaultEditorFont()));
    editor.setTabWidth(editorTabWidth(settings));
    editor.setContextMenu(makeTextContextMenu(&editor));
}

QMenu* makeTextContextMenu(QWidget* parent)
{
    return makeEditorContextMenu(false, parent);
}

bool performTextCommand(EditorControl& editor, int commandId)
{
    // performSourceCommand would carry out these two, so they have to be turned away before the
    // call; every other id gets its answer from there.
    if (commandId == Cmd::NextErrorLine || commandId == Cmd::PreviousError)
        return false;
    return performSourceCommand(editor, commandId);
}
