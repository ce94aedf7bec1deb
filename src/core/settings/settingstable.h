#pragma once
#include <QStringView>
#include <core/settings/fontrole.h>
#include <core/settings/settings.h>
#include <cstdint>
#include <span>

// Every stored setting that a dialog or panel shows is one row of the settings
// table: who shows it (owner dialog id, control id), how it is stored (kind,
// key, the Settings member) and its limits. The settings file reader and
// writer and the generic row operations of the dialogs all walk this one
// table, so adding a setting is one line. Defaults are the initial values of
// the Settings members (paths: setDefaultIni).

enum class SettingKind { Switch, Choice, Text, Number };

struct SettingRow {
    int dialog;
    int control;
    SettingKind kind;
    const char* key;
    bool Settings::*flag = nullptr; // switch and choice rows
    QString Settings::*text = nullptr; // text rows
    uint32_t Settings::*number = nullptr; // number rows
    int capacity = 0; // text rows: characters including the terminator
    int groupFirst = 0; // choice rows: the radio group's id range
    int groupLast = 0;
};

// Owner dialog ids.
constexpr int kLeftPanelDialog = 56;
constexpr int kSourceProcessorDialog = 53;
constexpr int kGeneralSettingsDialog = 59;
constexpr int kPathsDialog = 58;
constexpr int kEmulatorOptionsDialog = 65;

// The rows in table order, which is also the order the settings file is written in.
std::span<const SettingRow> settingRows();

// The row whose key equals `key` without regard to ASCII letter case, or null.
const SettingRow* findSettingRow(QStringView key);

// The seven keys the settings file stores outside the table.
constexpr const char* kBackupTimerKey = "backup_timer";
constexpr const char* kDefaultSystemKey = "mess_defaultsys";
constexpr int kDefaultSystemCapacity = 32;
// Indexed by FontRole, which is also their write order.
constexpr const char* kFontKeys[kFontRoleCount] = {
    "code_editor_font", "hex_editor_font", "text_editor_font", "readout_font"};

// The font role whose key equals `key` case-blindly, or -1.
int findFontKey(QStringView key);
