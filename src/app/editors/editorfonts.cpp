/*
 * Converts between stored font descriptions and Qt fonts, and lets the user choose the font of one
 * role. A choice runs from the role's current font to a description, on to a displayed font for
 * the dialog, and back through a description into both the settings and the font set. Descriptions
 * hold heights in pixels, so point sizes are converted with a dpi. Open windows take up the result
 * through the callback that chooseEditorFont is given.
 */
#include <app/editors/editorfonts.h>

#include <app/editors/editorcontrol.h>
#include <app/editors/sourceeditorsetup.h>
#include <core/settings/fontstring.h>
#include <core/settings/settings.h>

#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

// The low two bits of pitchAndFamily are the pitch, the high four the family.
constexpr uint8_t kFixedPitch = 1;

QFont::StyleHint styleHintOfFamily(uint8_t pitchAndFamily)
{
    // The mask drops the pitch bits: 0x31 becomes 0x30 and gives TypeWriter, while its pitch of 1
    // is read separately in fontFromLogFont.
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return QFont::Serif;
    case 0x20: return QFont::SansSerif;
    case 0x30: return QFont::TypeWriter;
    case 0x40: return QFont::Cursive;
    case 0x50: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

} // namespace

QFont fontFromLogFont(const LogFont& description)
{
    // A default QFont is the application's font, so an empty face name or a height of 0 leaves
    // that font's family or size in place.
    QFont font;
    if (!description.faceName.isEmpty())
        font.setFamily(description.faceName);
    if (description.height != 0)
        font.setPixelSize(std::abs(description.height));
    // 0 has to be caught before the clamp, which would turn it into 1, the thinnest weight; at the
    // other end 1200 becomes 1000.
    font.setWeight(description.weight == 0
            ? QFont::Normal
            : QFont::Weight(std::clamp<uint32_t>(description.weight, 1, 1000)));
    font.setItalic(description.italic != 0);
    font.setUnderline(description.underline != 0);
    font.setStrikeOut(description.strikeOut != 0);
    if ((description.pitchAndFamily & 0x3) == kFixedPitch)
        font.setFixedPitch(true);
    if (const QFont::StyleHint hint = styleHintOfFamily(description.pitchAndFamily);
        hint != QFont::AnyStyle)
        font.setStyleHint(hint);
    return font;
}

LogFont logFontFromFont(const QFont& font, const LogFont& keep, int dpi)
{
    // Compared as fonts and not field by field, so that what a font cannot express survives: a
    // kept height of 16 stays 16 here, where the steps below would write -16.
    if (fontFromLogFont(keep) == font)
        return keep;
    LogFont description = keep;
    int pixels = font.pixelSize();
    // pixelSize() is -1 for a font sized in points; 10 points at 96 dpi give 13.33, rounded to 13
    // and stored as -13.
    if (pixels <= 0)
        pixels = qRound(font.pointSizeF() * dpi / 72.0);
    description.height = -pixels;
    description.weight = uint32_t(font.weight());
    description.italic = font.italic() ? 1 : 0;
    description.underline = font.underline() ? 1 : 0;
    description.strikeOut = font.strikeOut() ? 1 : 0;
    description.faceName = font.family().left(kFaceNameCapacity - 1);
    return description;
}

LogFont defaultLogFont(int pointSize, int dpi)
{
    LogFont description;
    description.height = -qRound(pointSize * double(dpi) / 72.0);
    description.weight = 300;
    description.faceName = QStringLiteral("Courier New");
    return description;
}

int screenDpiY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

std::optional<QFont>& fontOfRole(FontSet& fonts, FontRole role)
{
    switch (role) {
    case FontRole::Code: return fonts.code;
    case FontRole::Hex: return fonts.hex2;
    case FontRole::Text: return fonts.text;
    case FontRole::Readout: break;
    }
    return fonts.readout;
}

bool FontDialogChooser::chooseFont(QFont& font, bool fixedPitchOnly, QWidget* owner)
{
    QFontDialog::FontDialogOptions options;
    if (fixedPitchOnly)
        options |= QFontDialog::MonospacedFonts;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, QString(), options);
    if (ok)
        font = chosen;
    return ok;
}

QFont fontAsDisplayed(const QFont& font)
{
    const QFontInfo info(font);
    QFont shown = font;
    shown.setFamily(info.family());
    shown.setStyleName(info.styleName());
    return shown;
}

bool sameFontChoice(const QFont& a, const QFont& b)
{
    // Two faces asked for by different names count as equal when the system displays both with the
    // same family and style. Point sizes are compared as whole numbers.
    const QFontInfo ia(a);
    const QFontInfo ib(b);
    return ia.family().compare(ib.family(), Qt::CaseInsensitive) == 0 &&
        ia.styleName() == ib.styleName() && ia.pointSize() == ib.pointSize() &&
        a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

void chooseEditorFont(FontRole role, Settings& settings, FontSet& fonts, EditorFontChooser& chooser,
    QWidget* owner, const std::function<void()>& updateEditorWindows, int dpi)
{
    std::optional<QFont>& handle = fontOfRole(fonts, role);
    // The role's value is the index into settings.fonts, so the enum and the array have to keep
    // the same order.
    std::optional<LogFont>& stored = settings.fonts[size_t(role)];
    LogFont description = stored.value_or(LogFont{});
    // The current font wins over the stored description, which still supplies the fields a font
    // does not carry.
    if (handle)
        description = logFontFromFont(*handle, description, dpi);
    const QFont offered = fontAsDisplayed(fontFromLogFont(description));
    QFont shown = offered;
    // OK on what was offered keeps the description as it was: the face it
    // asks for ("Courier New") may be shown by another family here.
    if (chooser.chooseFont(shown, role == FontRole::Hex, owner) && !sameFontChoice(shown, offered))
        description = logFontFromFont(shown, description, dpi);
    // Reached on cancel too: a role that had no font gets one made from the description, and the
    // settings and the font set agree afterwards.
    stored = description;
    handle = fontFromLogFont(description);
    if (updateEditorWindows)
        updateEditorWindows();
}

std::optional<EditorKind> editorKindOfClass(const QString& className)
{
    if (className.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        return EditorKind::Text;
    if (className.compare(QLatin1String("readout"), Qt::CaseInsensitive) == 0)
        return EditorKind::Readout;
    if (className.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0 ||
        className.compare(QLatin1String("dasm"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return EditorKind::Source;
}

void updateEditorWindow(
    EditorControl& editor, EditorKind kind, const FontSet& fonts, const Settings& settings)
{
    editor.setTabWidth(editorTabWidth(settings));
    // The hex font is not among these, as editorKindOfClass gives hex windows no kind.
    const std::optional<QFont>& font = kind == EditorKind::Text ? fonts.text
        : kind == EditorKind::Readout                           ? fonts.readout
                                                                : fonts.code;
    editor.setEditorFont(font.value_or(EditorControl::defaultEditorFont()));
    // The readout keeps the auto indent it was made with.
    if (kind != EditorKind::Readout)
        editor.setAutoIndent(settings.editor_auto_indent);
    editor.redraw();
}
