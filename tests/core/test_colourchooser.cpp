/*
 * Tests the two colour choosers against a scripted dialog and a host that records what is printed.
 * A test sets the dialog's answer, runs a chooser on a ColourChooserState, then compares the
 * recorded text and what the state kept. The state outlives a run, so a second run shows whether
 * the last colour and the custom colours carry over.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/shell/colourchooser.h>

namespace {

// Answers like a user: picks `pick` (or cancels) and may change the custom
// colours; remembers what it was opened with.
class FakeColourDialog : public ColourDialog {
public:
    std::optional<Rgb> pick;
    std::optional<CustomColours> newCustom;
    QList<Rgb> openedWith;

    bool choose(Rgb& colour, CustomColours& custom) override
    {
        openedWith << colour;
        // Written before the cancel check, so a cancelled dialog can still hand back changed
        // custom colours.
        if (newCustom)
            custom = *newCustom;
        if (!pick)
            return false;
        colour = *pick;
        return true;
    }
};

} // namespace

class ColourChooserTest : public QObject {
    Q_OBJECT
private slots:
    void colourIsPrintedWithoutALineBreak()
    {
        ColourChooserState state;
        FakeColourDialog dialog;
        RecordingHost host;
        host.print("db ");
        dialog.pick = Rgb{255, 128, 0};
        runColourChooser(state, dialog, host);
        QCOMPARE(host.printed, QByteArray("db 255,128,0"));
        // The next run starts from the colour just chosen.
        dialog.pick.reset();
        runColourChooser(state, dialog, host);
        // The inner parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(dialog.openedWith, (QList<Rgb>{{0, 0, 0}, {255, 128, 0}}));
        QCOMPARE(host.printed, QByteArray("db 255,128,0"));
    }

    void paletteListsTheCustomColoursAsByteConstants()
    {
        ColourChooserState state;
        FakeColourDialog dialog;
        RecordingHost host;
        CustomColours custom{};
        custom[0] = {1, 2, 3};
        custom[15] = {255, 255, 255};
        dialog.newCustom = custom;
        dialog.pick = Rgb{9, 9, 9};
        runPaletteChooser(state, dialog, host);

        // Sixteen rows are expected: entry 0 shares its line with the label, 1 to 14 are zero and
        // 15 ends the table. The picked 9,9,9 goes to state.last, not into the table.
        QByteArray expected = "\rRGBPAL\tfcb\t1,2,3\r";
        for (int i = 1; i < 15; ++i)
            expected += "\tfcb\t0,0,0\r";
        expected += "\tfcb\t255,255,255\r";
        QCOMPARE(host.printed, expected);
        QCOMPARE(state.last, (Rgb{9, 9, 9}));

        // Run again without changing the colours: the same table once more.
        dialog.newCustom.reset();
        // The pick is still set, so this run is accepted too and prints the colours kept in
        // state.custom.
        runPaletteChooser(state, dialog, host);
        QCOMPARE(host.printed, expected + expected);
    }

    void cancelPrintsNothingButKeepsNewCustomColours()
    {
        ColourChooserState state;
        FakeColourDialog dialog;
        RecordingHost host;
        CustomColours custom{};
        custom[3] = {10, 20, 30};
        dialog.newCustom = custom;
        runPaletteChooser(state, dialog, host);
        QVERIFY(host.printed.isEmpty());
        QCOMPARE(state.custom[3], (Rgb{10, 20, 30}));
        QCOMPARE(state.last, Rgb{});
    }
};

QTEST_APPLESS_MAIN(ColourChooserTest)
#include "test_colourchooser.moc"
