#pragma once
#include <QString>
#include <core/documents/documentrecord.h>

// The working copy of the active document's record. The switches
// asm_listing, asm_symbols_listing, asm_quiet_mode, asm_debug_mode and
// asm_export_errors are settings rows and live in Settings; asm_quiet_mode
// and asm_export_errors have no field in the record, so they belong to no
// single document. Text capacities count characters including the terminator.
struct CurrentDocumentState {
    static constexpr int kOutputFilenameCapacity = 512;
    static constexpr int kCustomOptionsCapacity = 512;
    static constexpr int kTargetCpuCapacity = 32;
    static constexpr int kOutputObjectCapacity = 512;
    static constexpr int kAssemblerCapacity = 256;
    static constexpr int kFileTypeOnDiskCapacity = 512;
    static constexpr int kCpuOptionCapacity = 32;
    static constexpr int kTabTextCapacity = 512;

    DocumentId child_window = kNoDocument; // last activated or asked of the MDI area
    int tab_index = -1; // the current document's tab, -1 when none
    int disk_index = 0;
    QString output_filename;
    QString custom_options;
    QString target_cpu;
    QString output_object = QStringLiteral("none");
    QString assembler;
    QString file_type_on_disk = QStringLiteral("binary");
    bool has_error_marks = false;
    // The record loaded last is a project component's; the left panel shows
    // a component's values only then.
    bool is_component = false;
    QString cpu_option;
    QString current_tab_text; // text of the tab last loaded by getTabPacket
};
