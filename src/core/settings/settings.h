#pragma once
#include <QString>
#include <array>
#include <core/settings/fontrole.h>
#include <core/settings/logfont.h>
#include <cstdint>
#include <optional>

// Every value the settings file stores. Member names are the file's keys.
// The five assembler switches are also the current document's switches:
// the file keeps those of the document that was current when it was written.
// Initial values are the fixed defaults; folder and tool paths are set by
// setDefaultIni from the program folder.
struct Settings {
    uint32_t backup_timer = 0;

    // A font description per role; empty until the file or start-up supplies one.
    std::array<std::optional<LogFont>, kFontRoleCount> fonts;

    // The emulator system; the project key mess_system sets the same value.
    QString mess_defaultsys = QStringLiteral("coco3h");

    bool asm_listing = false;
    bool asm_symbols_listing = false;
    bool asm_quiet_mode = false;
    bool asm_debug_mode = false;
    bool asm_export_errors = true;
    bool mess_auto_launch = false;
    bool mess_auto_mount = true;
    bool mess_run_in_window = true;
    bool mess_enforce_aspect_ratio = true;
    bool mess_throttle = false;
    bool mess_start_maximized = false;
    bool editor_auto_indent = true;
    bool auto_bookmarks_startend = false;
    bool multirow_tabs = true;
    bool colored_tabs = false;
    bool load_greetings = true;

    bool mess_no_scan = false;
    bool mess_scan75 = true;
    bool mess_scan50 = false;
    bool mess_scan25 = false;

    QString asm_extensions = QStringLiteral(".asm .src .as9 .a");
    QString bin_extensions = QStringLiteral(".bin .rom .dat");
    QString txt_extensions = QStringLiteral(".txt .doc");
    QString projects_path;
    QString templates_path;
    QString help_path;
    QString snippets_path;
    QString libraries_path;
    QString tools_path;
    QString media_path;
    QString assemblers_path;
    QString mess_imgtool_pathname;
    QString mess_backend_pathname;
    QString mess_cmd_options = QStringLiteral("-window -skip_gameinfo");
    // The serial port the link test sends through.
#ifdef Q_OS_WIN
    QString serial_port = QStringLiteral("COM1");
#else
    QString serial_port = QStringLiteral("/dev/ttyS0");
#endif
    // The folder of the emulator's per-system configuration files; empty
    // means the "ini" folder beside the emulator program.
    QString mess_ini_path;

    uint32_t editor_tabwidth = 8;
    uint32_t printer_tabwidth = 8;
};
