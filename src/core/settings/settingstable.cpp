/*
 * Ties each dialog control to a stored key and a Settings member, and offers the lookups over that
 * list. Small constexpr builders fill the parts of a SettingRow that its kind needs and leave the
 * other member pointers null, so code walking settingRows() must pick the pointer by kind.
 * Starting from a key, findSettingRow finds a table row and findFontKey a font role, since fonts
 * have no row.
 */
#include <core/settings/settingstable.h>
#include <core/text/keyvaluetokens.h>

namespace {

// The type of the member pointer ties the kind to the member: passing a QString or uint32_t member
// here does not compile.
constexpr SettingRow switchRow(int dialog, int control, const char* key, bool Settings::*flag)
{
    return {dialog, control, SettingKind::Switch, key, flag};
}

constexpr SettingRow choiceRow(
    int dialog, int control, const char* key, bool Settings::*flag, int groupFirst, int groupLast)
{
    // Initialisation is by position: the two nulls and the 0 fill text, number and capacity, which
    // precede the group range in SettingRow. Reordering the struct's fields means changing these
    // builders too.
    return {dialog, control, SettingKind::Choice, key, flag, nullptr, nullptr, 0, groupFirst,
        groupLast};
}

constexpr SettingRow textRow(
    int dialog, int control, const char* key, QString Settings::*text, int capacity)
{
    return {dialog, control, SettingKind::Text, key, nullptr, text, nullptr, capacity};
}

constexpr SettingRow numberRow(int dialog, int control, const char* key, uint32_t Settings::*number)
{
    return {dialog, control, SettingKind::Number, key, nullptr, nullptr, number};
}

constexpr int kLeft = kLeftPanelDialog;
constexpr int kProc = kSourceProcessorDialog;
constexpr int kGeneral = kGeneralSettingsDialog;
constexpr int kPaths = kPathsDialog;
constexpr int kMess = kEmulatorOptionsDialog;

// Control ids are unique only within their dialog: 9 is asm_symbols_listing in kLeft,
// editor_auto_indent in kGeneral and libraries_path in kPaths. The four choice rows repeat the
// range 11 to 18 because they form one radio group. A text capacity of 128 leaves room for 127
// characters.
constexpr SettingRow kRows[] = {
    switchRow(kLeft, 8, "asm_listing", &Settings::asm_listing),
    switchRow(kLeft, 9, "asm_symbols_listing", &Settings::asm_symbols_listing),
    switchRow(kLeft, 11, "asm_quiet_mode", &Settings::asm_quiet_mode),
    switchRow(kProc, 30, "asm_debug_mode", &Settings::asm_debug_mode),
    switchRow(kProc, 31, "asm_export_errors", &Settings::asm_export_errors),
    switchRow(kLeft, 18, "mess_auto_launch", &Settings::mess_auto_launch),
    switchRow(kLeft, 19, "mess_auto_mount", &Settings::mess_auto_mount),
    switchRow(kLeft, 25, "mess_run_in_window", &Settings::mess_run_in_window),
    switchRow(kLeft, 28, "mess_enforce_aspect_ratio", &Settings::mess_enforce_aspect_ratio),
    switchRow(kLeft, 27, "mess_throttle", &Settings::mess_throttle),
    switchRow(kLeft, 26, "mess_start_maximized", &Settings::mess_start_maximized),
    switchRow(kGeneral, 9, "editor_auto_indent", &Settings::editor_auto_indent),
    switchRow(kGeneral, 15, "auto_bookmarks_startend", &Settings::auto_bookmarks_startend),
    switchRow(kGeneral, 10, "multirow_tabs", &Settings::multirow_tabs),
    switchRow(kGeneral, 19, "colored_tabs", &Settings::colored_tabs),
    switchRow(kGeneral, 5, "load_greetings", &Settings::load_greetings),

    choiceRow(kMess, 11, "mess_no_scan", &Settings::mess_no_scan, 11, 18),
    choiceRow(kMess, 13, "mess_scan75", &Settings::mess_scan75, 11, 18),
    choiceRow(kMess, 16, "mess_scan50", &Settings::mess_scan50, 11, 18),
    choiceRow(kMess, 18, "mess_scan25", &Settings::mess_scan25, 11, 18),

    textRow(kGeneral, 11, "asm_extensions", &Settings::asm_extensions, 128),
    textRow(kGeneral, 13, "bin_extensions", &Settings::bin_extensions, 128),
    textRow(kGeneral, 14, "txt_extensions", &Settings::txt_extensions, 128),
    textRow(kPaths, 5, "projects_path", &Settings::projects_path, 512),
    textRow(kPaths, 7, "templates_path", &Settings::templates_path, 512),
    textRow(kPaths, 17, "help_path", &Settings::help_path, 512),
    textRow(kPaths, 11, "snippets_path", &Settings::snippets_path, 512),
    textRow(kPaths, 9, "libraries_path", &Settings::libraries_path, 512),
    textRow(kPaths, 13, "tools_path", &Settings::tools_path, 512),
    textRow(kPaths, 15, "media_path", &Settings::media_path, 512),
    textRow(kPaths, 20, "assemblers_path", &Settings::assemblers_path, 512),
    textRow(kMess, 8, "mess_imgtool_pathname", &Settings::mess_imgtool_pathname, 512),
    textRow(kMess, 6, "mess_backend_pathname", &Settings::mess_backend_pathname, 512),
    textRow(kMess, 14, "mess_cmd_options", &Settings::mess_cmd_options, 512),
    textRow(kGeneral, 20, "serial_port", &Settings::serial_port, 256),
    textRow(kMess, 20, "mess_ini_path", &Settings::mess_ini_path, 512),

    numberRow(kGeneral, 7, "editor_tabwidth", &Settings::editor_tabwidth),
    numberRow(kGeneral, 17, "printer_tabwidth", &Settings::printer_tabwidth),
};

} // namespace

std::span<const SettingRow> settingRows()
{
    return kRows;
}

// Searches from the top and returns a pointer into the static table, so the result stays valid for
// the whole run and must not be freed.
const SettingRow* findSettingRow(QStringView key)
{
    for (const SettingRow& row : kRows)
        if (sameKey(key, QLatin1String(row.key)))
            return &row;
    return nullptr;
}

int findFontKey(QStringView key)
{
    // The index found is the role itself: "hex_editor_font" is the second key, so it gives 1.
    for (int role = 0; role < kFontRoleCount; ++role)
        if (sameKey(key, QLatin1String(kFontKeys[role])))
            return role;
    return -1;
}
