/*
 * Checks the conversion between stored LogFont descriptions and QFont, the choosing of a font for
 * an editor role, and the applying of fonts and settings to an editor window. A role's font lives
 * in two places that have to agree: the LogFont in Settings, indexed by FontRole, and the QFont in
 * FontSet. The choosing tests pass both to chooseEditorFont with a scripted chooser instead of a
 * real dialog, then compare the two afterwards. Slots ending in _data supply the rows for the slot
 * of the same name without that ending. Sizes are mostly given in pixels, so that expected values
 * don't depend on the screen.
 */
#include <app/editors/editorcontrol.h>
#include <app/editors/editorfonts.h>
#include <app/editors/sourceeditorsetup.h>
#include <core/settings/settings.h>

#include <QFontDialog>
#include <QFontInfo>
#include <QtTest>

namespace {

// Answers the font dialog as a test says and remembers what it was shown.
class AnsweringChooser : public EditorFontChooser {
public:
    std::optional<QFont> answer; // none: the user cancels
    QList<QFont> shown;
    // Runs parallel to shown: each call appends one entry to both lists.
    QList<bool> fixedPitchOnly;

    bool chooseFont(QFont& font, bool fixedOnly, QWidget*) override
    {
        // Copied before the answer is assigned, because font is both the input and the output of
        // the call.
        shown.append(font);
        fixedPitchOnly.append(fixedOnly);
        // On cancel the caller's font is left as it was passed in.
        if (!answer)
            return false;
        font = *answer;
        return true;
    }
};

// Fields that are not parameters keep LogFont's own defaults; tests set them afterwards where they
// matter.
LogFont description(int height, uint32_t weight, const QString& face)
{
    LogFont font;
    font.height = height;
    font.weight = weight;
    font.faceName = face;
    return font;
}

// Setting a pixel size leaves the font without a point size, so converting it to a height involves
// no dpi arithmetic.
QFont pixelFont(const QString& family, int pixels, int weight = QFont::Normal)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

// QTest::addColumn and QFETCH carry these types through QVariant, which needs them declared as
// metatypes. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(LogFont)
Q_DECLARE_METATYPE(FontRole)
Q_DECLARE_METATYPE(EditorKind)

class EditorFontsTest : public QObject {
    Q_OBJECT

private slots:
    void fontFromLogFont_data()
    {
        QTest::addColumn<LogFont>("description");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strikeOut");
        // The sign of the height is dropped: -13 becomes a pixel size of 13, and the positive 16
        // further down becomes 16.
        LogFont plain = description(-13, 300, "Courier New");
        QTest::newRow("the default font") << plain << 13 << 300 << false << false << false;
        LogFont bold = description(-20, 700, "Courier New");
        bold.italic = 1;
        QTest::newRow("bold italic") << bold << 20 << 700 << true << false << false;
        LogFont lines = description(-9, 0, "Courier New");
        lines.underline = 1;
        // The flags are bytes, not bools: 255 has to count as set just as 1 does.
        lines.strikeOut = 255;
        QTest::newRow("weight 0 is normal; lines") << lines << 9 << 400 << false << true << true;
        QTest::newRow("positive height")
            << description(16, 400, "Courier New") << 16 << 400 << false << false << false;
        QTest::newRow("heaviest weight")
            << description(-12, 900, "Courier New") << 12 << 900 << false << false << false;
    }
    void fontFromLogFont()
    {
        QFETCH(LogFont, description);
        QFETCH(int, pixels);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(bool, strikeOut);
        // The leading :: is needed here and in the other tests named after the function they call;
        // without it the name would find the slot itself. The fetched description likewise hides
        // the helper of that name in this scope.
        const QFont font = ::fontFromLogFont(description);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(int(font.weight()), weight);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.underline(), underline);
        QCOMPARE(font.strikeOut(), strikeOut);
        QCOMPARE(font.family(), description.faceName);
    }

    void fixedPitchAndFamilyBits()
    {
        LogFont fixed = description(-13, 400, "Courier New");
        fixed.pitchAndFamily = 0x31; // modern family, fixed pitch
        const QFont font = ::fontFromLogFont(fixed);
        QVERIFY(font.fixedPitch());
        QCOMPARE(font.styleHint(), QFont::TypeWriter);
        // The helper leaves pitchAndFamily at its default, which must not yield a fixed pitch
        // font.
        QVERIFY(!::fontFromLogFont(description(-13, 400, "Arial")).fixedPitch());
    }

    void logFontFromFontKeepsTheOtherFields()
    {
        // The fields a QFont can't supply get recognisable values here, so that one dropped or
        // reset on the way shows up in the comparison.
        LogFont keep = description(-13, 300, "Courier New");
        keep.width = 7;
        keep.escapement = 1;
        keep.orientation = 2;
        keep.charSet = 0xEE;
        keep.outPrecision = 3;
        keep.clipPrecision = 2;
        keep.quality = 5;
        keep.pitchAndFamily = 0x31;
        QFont chosen = pixelFont("DejaVu Sans Mono", 20, QFont::Bold);
        chosen.setItalic(true);
        chosen.setStrikeOut(true);

        // Starts as a copy of keep, so only the five fields assigned below may differ. Underline
        // is not set on the chosen font and stays as in keep.
        LogFont expected = keep;
        // Pixel sizes come back as negative heights: 20 pixels give -20, whatever sign keep had.
        expected.height = -20;
        expected.weight = 700;
        expected.italic = 1;
        expected.strikeOut = 1;
        expected.faceName = "DejaVu Sans Mono";
        QCOMPARE(logFontFromFont(chosen, keep, 96), expected);
    }

    void aFontMadeFromADescriptionGivesItBack_data()
    {
        QTest::addColumn<LogFont>("description");
        QTest::newRow("default") << ::defaultLogFont(10, 96);
        // A QFont can't tell height 15 from -15, nor weight 0 from 400. These rows come back
        // intact only if logFontFromFont takes such values from the description passed along when
        // the font still matches it.
        QTest::newRow("positive height") << description(15, 400, "Courier New");
        QTest::newRow("weight 0") << description(-11, 0, "Courier New");
        LogFont odd = description(-13, 300, "Courier New");
        odd.width = 6;
        odd.quality = 4;
        QTest::newRow("with a width and quality") << odd;
    }
    void aFontMadeFromADescriptionGivesItBack()
    {
        QFETCH(LogFont, description);
        // The same description is both the source of the font and the one whose fields are kept.
        QCOMPARE(logFontFromFont(::fontFromLogFont(description), description, 96), description);
    }

    void pointSizesBecomePixels_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("height");
        // Height is points * dpi / 72, negated: 12 * 96 / 72 = 16, 12 * 120 / 72 = 20, and 10 * 96
        // / 72 = 13.33, which rounds to 13.
        QTest::newRow("12 pt at 96 dpi") << 12 << 96 << -16;
        QTest::newRow("12 pt at 120 dpi") << 12 << 120 << -20;
        QTest::newRow("10 pt at 96 dpi rounds down") << 10 << 96 << -13;
    }
    void pointSizesBecomePixels()
    {
        QFETCH(int, points);
        QFETCH(int, dpi);
        QFETCH(int, height);
        QFont font("DejaVu Sans Mono");
        // With a point size set, pixelSize() is -1, so the height has to be worked out from the
        // dpi argument.
        font.setPointSize(points);
        QCOMPARE(logFontFromFont(font, LogFont{}, dpi).height, height);
    }

    void faceNamesAreCutToTheirCapacity()
    {
        // 40 characters go in and 31 come out; a Windows LOGFONT holds 32 including the
        // terminating null.
        const QString longName(40, QLatin1Char('F'));
        QCOMPARE(logFontFromFont(pixelFont(longName, 12), LogFont{}, 96).faceName,
            QString(31, QLatin1Char('F')));
    }

    void defaultLogFont_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("height");
        QTest::newRow("10 pt at 96 dpi") << 10 << 96 << -13;
        QTest::newRow("9 pt at 96 dpi") << 9 << 96 << -12;
        // 10 * 120 / 72 = 16.67, so the height is -17; truncating would give -16.
        QTest::newRow("10 pt at 120 dpi rounds up") << 10 << 120 << -17;
        QTest::newRow("9 pt at 144 dpi") << 9 << 144 << -18;
        // 9 * 124 / 72 is exactly 15.5. The size is rounded away from zero before or after
        // negation, giving -16 and not -15.
        QTest::newRow("9 pt at 124 dpi: a half pixel rounds up") << 9 << 124 << -16;
    }
    void defaultLogFont()
    {
        QFETCH(int, points);
        QFETCH(int, dpi);
        QFETCH(int, height);
        // The whole structure is compared, so every field not set here must be at LogFont's
        // default in the result too.
        LogFont expected;
        expected.height = height;
        expected.weight = 300;
        expected.faceName = "Courier New";
        QCOMPARE(::defaultLogFont(points, dpi), expected);
    }

    void chooseEditorFont_data()
    {
        QTest::addColumn<FontRole>("role");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("code, OK") << FontRole::Code << true;
        QTest::newRow("code, cancel") << FontRole::Code << false;
        QTest::newRow("text, OK") << FontRole::Text << true;
        QTest::newRow("readout, OK") << FontRole::Readout << true;
        QTest::newRow("readout, cancel") << FontRole::Readout << false;
        QTest::newRow("hex, OK") << FontRole::Hex << true;
        QTest::newRow("hex, cancel") << FontRole::Hex << false;
    }
    void chooseEditorFont()
    {
        QFETCH(FontRole, role);
        QFETCH(bool, confirmed);
        Settings settings;
        FontSet fonts;
        for (int r = 0; r < kFontRoleCount; ++r)
            settings.fonts[size_t(r)] = ::defaultLogFont(10, 96);
        // Settings and fonts start in agreement for all roles, so any difference afterwards comes
        // from the one call.
        fonts.code = fonts.text = fonts.readout = fonts.hex1 = fonts.hex2 =
            ::fontFromLogFont(::defaultLogFont(10, 96));
        const FontSet before = fonts;
        // Taken by value before the call, which may overwrite the entry.
        const LogFont previous = *settings.fonts[size_t(role)];

        AnsweringChooser chooser;
        const QFont answer = pixelFont("DejaVu Sans Mono", 18, QFont::Bold);
        if (confirmed)
            chooser.answer = answer;
        int updates = 0;
        ::chooseEditorFont(
            role, settings, fonts, chooser, nullptr, [&] { ++updates; }, 96);

        // The update callback runs exactly once, after a cancel as well as after OK.
        QCOMPARE(updates, 1);
        // The list comparison also proves that the chooser was asked only once; the hex role alone
        // is limited to fixed pitch fonts.
        QCOMPARE(chooser.fixedPitchOnly, QList<bool>{role == FontRole::Hex});
        QCOMPARE(chooser.shown.first(), fontAsDisplayed(::fontFromLogFont(previous)));
        // On OK the answer is merged into the previous description, so fields the dialog can't
        // express survive; on cancel the description stays equal to the previous one.
        const LogFont expected = confirmed ? logFontFromFont(answer, previous, 96) : previous;
        QCOMPARE(*settings.fonts[size_t(role)], expected);
        QCOMPARE(fontOfRole(fonts, role), std::optional<QFont>(::fontFromLogFont(expected)));
        // Holds for the Hex role as well: its chosen font goes to another member than hex1.
        QCOMPARE(fonts.hex1, before.hex1);
        // fontOfRole gives access that can be assigned through, so it is used on a mutable copy
        // and before stays const.
        FontSet unchanged = before;
        for (FontRole other : {FontRole::Code, FontRole::Hex, FontRole::Text, FontRole::Readout}) {
            if (other != role)
                QCOMPARE(fontOfRole(fonts, other), fontOfRole(unchanged, other));
        }
    }

    void theDialogStartsFromTheCurrentFont()
    {
        Settings settings;
        // Deliberately disagrees with the font in use below: 13 pixels here against 22 there. The
        // font in use wins.
        settings.fonts[size_t(FontRole::Text)] = ::defaultLogFont(10, 96);
        FontSet fonts;
        fonts.text = pixelFont("DejaVu Sans Mono", 22);
        // No answer is set, so the dialog is cancelled. The stored description still becomes -22,
        // taken from the current font, and the empty update callback is accepted.
        AnsweringChooser chooser;
        ::chooseEditorFont(FontRole::Text, settings, fonts, chooser, nullptr, {}, 96);
        QCOMPARE(chooser.shown.first().pixelSize(), 22);
        QCOMPARE(chooser.shown.first().family(), QString("DejaVu Sans Mono"));
        QCOMPARE(settings.fonts[size_t(FontRole::Text)]->height, -22);
        QCOMPARE(fonts.text->pixelSize(), 22);
    }

    // "Courier New" is shown by another family here: the dialog starts from
    // what is displayed, and OK on it changes nothing.
    void theDialogShowsTheFontAsDisplayed_data()
    {
        QTest::addColumn<FontRole>("role");
        QTest::newRow("code") << FontRole::Code;
        QTest::newRow("hex, a weight its face lacks") << FontRole::Hex;
    }
    void theDialogShowsTheFontAsDisplayed()
    {
        QFETCH(FontRole, role);
        Settings settings;
        FontSet fonts;
        const LogFont stored = ::defaultLogFont(10, 96);
        settings.fonts[size_t(role)] = stored;
        fontOfRole(fonts, role) = ::fontFromLogFont(stored);
        // QFontInfo resolves the font really used for drawing, while QFont::family() only returns
        // the name asked for. It is taken before the call, which may replace the role's font.
        const QFontInfo displayed(*fontOfRole(fonts, role));

        // AnsweringChooser won't do here, since the answer has to be derived from the font that is
        // shown.
        struct Unchanged : EditorFontChooser {
            QFont shown;
            bool chooseFont(QFont& font, bool, QWidget*) override
            {
                shown = font;
                // What the real dialog hands back on OK: family, style, points.
                QFontDialog dialog;
                dialog.setCurrentFont(font);
                font = dialog.currentFont();
                return true;
            }
        } unchanged;
        ::chooseEditorFont(role, settings, fonts, unchanged, nullptr, {}, 96);
        QCOMPARE(unchanged.shown.family(), displayed.family());
        QCOMPARE(unchanged.shown.styleName(), displayed.styleName());
        // Sizes go through QFontInfo because a font specified in pixels reports a point size of
        // -1.
        QCOMPARE(QFontInfo(unchanged.shown).pointSize(), displayed.pointSize());
        QVERIFY(!QFontInfo(unchanged.shown).italic());

        // The platform's dialog preselects exactly that.
        QFontDialog dialog;
        dialog.setCurrentFont(unchanged.shown);
        QCOMPARE(dialog.currentFont().family(), displayed.family());
        QCOMPARE(dialog.currentFont().styleName(), displayed.styleName());
        QCOMPARE(dialog.currentFont().pointSize(), displayed.pointSize());

        // OK without a change keeps the role's font and description.
        QCOMPARE(*settings.fonts[size_t(role)], stored);
        QCOMPARE(QFontInfo(*fontOfRole(fonts, role)).family(), displayed.family());
    }

    void aRoleWithNothingYetGetsAFont()
    {
        // Both the stored description and the font are still empty optionals for the role; the
        // call has to fill the two together.
        Settings settings;
        FontSet fonts;
        AnsweringChooser chooser;
        chooser.answer = pixelFont("DejaVu Sans Mono", 14);
        ::chooseEditorFont(FontRole::Readout, settings, fonts, chooser, nullptr, {}, 96);
        QVERIFY(settings.fonts[size_t(FontRole::Readout)].has_value());
        QCOMPARE(settings.fonts[size_t(FontRole::Readout)]->height, -14);
        QVERIFY(fonts.readout.has_value());
        QCOMPARE(fonts.readout->pixelSize(), 14);
    }

    void editorKindOfClass_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("kind"); // -1: not an EditorControl window
        QTest::newRow("asm") << "asm" << int(EditorKind::Source);
        // Class names are matched without regard to case.
        QTest::newRow("TEXT, any case") << "TEXT" << int(EditorKind::Text);
        QTest::newRow("Readout") << "Readout" << int(EditorKind::Readout);
        QTest::newRow("hex") << "hex" << -1;
        QTest::newRow("DASM") << "DASM" << -1;
        QTest::newRow("any other class is a source window")
            << "zephraclass" << int(EditorKind::Source);
    }
    void editorKindOfClass()
    {
        QFETCH(QString, className);
        QFETCH(int, kind);
        const std::optional<EditorKind> found = ::editorKindOfClass(className);
        // Folds the optional into an int, with -1 for no kind, to match the column.
        QCOMPARE(found ? int(*found) : -1, kind);
    }

    void updateEditorWindow_data()
    {
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<int>("pixels"); // the role's font, see below
        QTest::addColumn<bool>("takesAutoIndent");
        QTest::newRow("source window: code font, auto indent") << EditorKind::Source << 11 << true;
        QTest::newRow("text window: text font, auto indent") << EditorKind::Text << 12 << true;
        QTest::newRow("readout: readout font only") << EditorKind::Readout << 13 << false;
    }
    void updateEditorWindow()
    {
        QFETCH(EditorKind, kind);
        QFETCH(int, pixels);
        QFETCH(bool, takesAutoIndent);
        FontSet fonts;
        // Each font has its own pixel size, so the size found in the editor tells which role's
        // font was applied.
        fonts.code = pixelFont("DejaVu Sans Mono", 11);
        fonts.text = pixelFont("DejaVu Sans Mono", 12);
        fonts.readout = pixelFont("DejaVu Sans Mono", 13);
        fonts.hex1 = pixelFont("DejaVu Sans Mono", 14);
        fonts.hex2 = pixelFont("DejaVu Sans Mono", 15);
        Settings settings;
        settings.editor_tabwidth = 3;
        settings.editor_auto_indent = false;
        EditorControl editor;
        // The opposite of the setting: a window that takes the setting ends with false, and a
        // readout that ignores it keeps true. Hence the negation in the last comparison. The tab
        // width of 3 reaches all three kinds.
        editor.setAutoIndent(true);
        ::updateEditorWindow(editor, kind, fonts, settings);
        QCOMPARE(editor.editorFont().pixelSize(), pixels);
        QCOMPARE(editor.tabWidth(), 3);
        QCOMPARE(editor.autoIndent(), !takesAutoIndent);
    }

    void aRoleWithoutAFontShowsTheEditorsDefault()
    {
        EditorControl editor;
        // Moves the editor away from its default first, so the comparison fails if an empty role
        // simply leaves the font alone.
        editor.setEditorFont(pixelFont("DejaVu Sans Mono", 30));
        ::updateEditorWindow(editor, EditorKind::Text, FontSet{}, Settings{});
        QCOMPARE(editor.editorFont(), EditorControl::defaultEditorFont());
    }
};

// Creates the QApplication that fonts, dialogs and editor widgets need, then runs the slots.
QTEST_MAIN(EditorFontsTest)
#include "test_editorfonts.moc"
