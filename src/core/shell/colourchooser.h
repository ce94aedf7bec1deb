#pragma once
#include <QByteArray>
#include <array>

class Host;

// The colour choosers of the Tools menu write the chosen colour as text into
// the readout, ready to be copied into a source file.

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr int kCustomColourCount = 16;
using CustomColours = std::array<Rgb, kCustomColourCount>;

// Kept for the whole run: the last colour chosen and the chooser's custom
// colours, all black at first.
struct ColourChooserState {
    Rgb last;
    CustomColours custom{};
};

// The system's colour dialog: opens with `colour` preselected and the custom
// colours shown; the user's changes to the custom colours come back in
// `custom` whether or not a colour was chosen. False when cancelled.
class ColourDialog {
public:
    virtual ~ColourDialog() = default;
    virtual bool choose(Rgb& colour, CustomColours& custom) = 0;
};

// "255,128,0": the components in decimal, no line break after.
QByteArray colourText(const Rgb& colour);

// "\r", then one line per custom colour: "RGBPAL\tfcb\t0,0,0\r" for the
// first, "\tfcb\t…\r" for each other.
QByteArray paletteText(const CustomColours& custom);

// Cmd::RgbColorChooser: the chosen colour goes to the readout. Cancel prints nothing.
void runColourChooser(ColourChooserState& state, ColourDialog& dialog, Host& host);
// Cmd::RgbPaletteChooser: the custom colours go to the readout as a table of byte
// constants; the colour chosen in the dialog itself is not part of it.
void runPaletteChooser(ColourChooserState& state, ColourDialog& dialog, Host& host);
