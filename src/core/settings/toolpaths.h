#pragma once
#include <QString>

// Folders and tool programs derived from the program folder that the settings
// file does not store. They always lie under the program folder's Tools folder,
// whatever the stored tools_path says.
struct ToolPaths {
    QString program_folder;
    QString drive_root;
    QString decb;
    QString os9;
    QString omniflop_folder;
    QString omniflop;
    QString wimgtool;
    QString port;
    QString qetb;
    QString pcalc;
    QString cocotran;
    QString dloadcc;
    QString emulator_folder;
};
