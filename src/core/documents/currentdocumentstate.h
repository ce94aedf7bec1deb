#pragma once
#include <QString>

// The working copy of the active document's record. The switches
// asm_listing, asm_symbols_listing, asm_quiet_mode, asm_debug_mode and
// asm_export_errors are settings rows and live in Settings.
struct CurrentDocumentState {
    int tab_index = -1;  // the current document's tab, -1 when none
    int disk_index = 0;
    QString output_filename;
    QString custom_options;
    QString target_cpu;
    QString output_object = QStringLiteral("none");
    QString assembler;
    QString file_type_on_disk = QStringLiteral("binary");
    bool has_error_marks = false;
    QString cpu_option;
    QString current_tab_text;
};
