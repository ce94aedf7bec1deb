#pragma once
#include <QString>

// One assembler the user can build with: how to call it and the switch text
// that stands for each option and output object. Field names follow the keys
// of its "zephraconfig.ini".
struct AssemblerProfile {
    static constexpr int kTextCapacity = 512;
    static constexpr int kSwitchCapacity = 32;

    QString folder; // the profile's own folder
    QString asm_name;
    QString asm_path;
    QString asm_module;
    QString asm_format;
    QString asm_formal_name;
    QString linker_pathe;
    QString linker_format;
    QString asm_listing_on;
    QString asm_listing_off;
    QString asm_symbolslisting_on;
    QString asm_symbolslisting_off;
    QString asm_quiet_mode_on;
    QString asm_quiet_mode_off;
    QString asm_debug_mode_on;
    QString asm_report_errors;
    QString asm_multi_record;
    QString asm_single_record;
    QString asm_contiguous;
    QString asm_srecord;
    QString asm_os9_output;
    QString asm_4k_rom;
    QString asm_8k_rom;
    QString asm_16k_rom;
    QString asm_32k_rom;
    QString asm_64k_rom;
    QString asm_128k_rom;
    QString asm_256k_rom;
    // A regular expression finding error lines in the assembler's console
    // output (named groups "line", optionally "file" and "message"), for
    // assemblers that write no error file. Empty: the output is not searched.
    QString asm_error_pattern;
};
