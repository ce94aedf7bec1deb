/*
 * Runs the colour dialog and prints the outcome as text, either the chosen colour or the custom
 * ones; given the same state, each chooser opens with what the other left.
 */
#include <core/host/host.h>
#include <core/shell/colourchooser.h>

QByteArray colourText(const Rgb& colour)
{
    return QByteArray::number(colour.red) + ',' + QByteArray::number(colour.green) + ',' +
        QByteArray::number(colour.blue);
}

QByteArray paletteText(const CustomColours& custom)
{
    QByteArray text = "\r";
    for (int i = 0; i < kCustomColourCount; ++i) {
        text += i == 0 ? "RGBPAL\t" : "\t";
        text += "fcb\t" + colourText(custom[i]) + '\r';
    }
    return text;
}

namespace {

bool choose(ColourChooserState& state, ColourDialog& dialog)
{
    Rgb colour = state.last;
    if (!dialog.choose(colour, state.custom))
        return false;
    // Only the last colour waits for a confirmed choice; state.custom went to the dialog directly,
    // so edits to it survive a cancel.
    state.last = colour;
    return true;
}

} // namespace

void runColourChooser(ColourChooserState& state, ColourDialog& dialog, Host& host)
{
    if (choose(state, dialog))
        host.print(colourText(state.last));
}

void runPaletteChooser(ColourChooserState& state, ColourDialog& dialog, Host& host)
{
    if (choose(state, dialog))
        host.print(paletteText(state.custom));
}
