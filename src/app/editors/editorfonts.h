#pragma once
#include <app/shell/fontset.h>
#include <core/settings/fontrole.h>
#include <core/settings/logfont.h>

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class EditorControl;
struct Settings;
class QWidget;

// A screen font from a stored font description: the height is minus the
// character height in pixels (a positive height is taken as the pixel size
// too), the weight is on the 100-900 scale (0 means normal), italic,
// underline and strike-out are on when not 0. The face name is asked for as
// it stands; the font system picks its nearest match.
QFont fontFromLogFont(const LogFont& description);

// The description of a font. The fields a font does not carry (width,
// escapement, character set, precision ...) are those of `keep`; a font made
// from `keep` gives `keep` back unchanged. A font sized in points is
// converted to pixels at `dpi`.
LogFont logFontFromFont(const QFont& font, const LogFont& keep, int dpi);

// The font made for a role that has none at start: "Courier New", height
// minus the point size in pixels at `dpi` (rounded to the nearest pixel),
// weight 300, every other field 0.
LogFont defaultLogFont(int pointSize, int dpi);

// The screen's vertical resolution in dots per inch, as fonts are sized with.
int screenDpiY();

// The handle that is the role's font: hex editor font 2 for the hex role.
std::optional<QFont>& fontOfRole(FontSet& fonts, FontRole role);

// The font dialog behind one small interface, so that tests can answer it.
class EditorFontChooser {
public:
    virtual ~EditorFontChooser() = default;
    // Shows `font` first. True with `font` set to the choice when the user
    // confirmed; false with `font` untouched when not.
    virtual bool chooseFont(QFont& font, bool fixedPitchOnly, QWidget* owner) = 0;
};

class FontDialogChooser final : public EditorFontChooser {
public:
    bool chooseFont(QFont& font, bool fixedPitchOnly, QWidget* owner) override;
};

// The font as it is displayed, as a font dialog lists it: the family the
// font system picked for the face asked for, the style of the face it found
// (a weight the face lacks would select another style, an oblique one say),
// the same size. A dialog given the asked-for face itself preselects a
// family it does not list.
QFont fontAsDisplayed(const QFont& font);
// Whether two fonts are the same choice in a font dialog: family, style,
// point size and effects as displayed.
bool sameFontChoice(const QFont& a, const QFont& b);

// Lets the user choose the role's font: the dialog starts from the role's
// description as its current font has it, as displayed (only fixed-pitch fonts for the hex
// role); the choice, or on cancel the unchanged description, becomes the
// role's description and a new font made from it the role's font; then
// `updateEditorWindows` gives every open window its fonts. Hex editor font 1
// never changes.
void chooseEditorFont(FontRole role, Settings& settings, FontSet& fonts, EditorFontChooser& chooser,
    QWidget* owner, const std::function<void()>& updateEditorWindows, int dpi = screenDpiY());

// The window classes whose editor is an EditorControl. "hex" and "dasm"
// windows have editors of their own and give none; any other class is a
// source window. Class names are compared without regard to case.
enum class EditorKind { Source, Text, Readout };
std::optional<EditorKind> editorKindOfClass(const QString& className);

// One window's step of applyWindowSettings: the tab width for every kind;
// then a text window gets the text editor font and auto indent, the readout
// its font, a source window the source code editor font and auto indent; a
// role without a font gives the editor's default font. Then a repaint.
void updateEditorWindow(
    EditorControl& editor, EditorKind kind, const FontSet& fonts, const Settings& settings);
