#pragma once
#include <QString>
#include <cstdint>

// Identifies a document window without naming a widget, so that the core can
// hold it: the app gives each window its own id and maps the id back.
using DocumentId = int;
constexpr DocumentId kNoDocument = 0;

// The build settings one document carries with its tab (the tab packet). The
// fields keep this order, the text capacities count characters including the
// terminator, as copyBounded() takes them.
struct DocumentRecord {
    static constexpr int kOutputFilenameCapacity = 512;
    static constexpr int kCustomOptionsCapacity = 512;
    static constexpr int kTargetCpuCapacity = 64;
    static constexpr int kOutputObjectCapacity = 64;
    static constexpr int kAssemblerCapacity = 256;
    static constexpr int kFileTypeOnDiskCapacity = 64;

    DocumentId child_window = kNoDocument; // set at creation, never changed
    int32_t disk_index = 0; // entry of the virtual disk names list
    QString output_filename;
    QString custom_options;
    QString target_cpu; // a CPU name of the CPU table
    QString output_object; // an entry of the output object list, or empty
    QString assembler; // assembler profile identifier
    QString file_type_on_disk;
    bool is_component = false; // set at creation, never changed
    bool has_error_marks = false;
    bool asm_listing = false;
    bool asm_symbols_listing = false;
    bool asm_debug_mode = false;
};
