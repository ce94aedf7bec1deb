#pragma once
#include <QByteArray>
#include <QString>

struct ProgramState;
class Host;

// The settings file "zephra.ini" in the program folder: one key-value line per
// setting, read once at start-up over the built-in defaults and written back
// whole at every save point.

// The settings file's full path; empty while the program folder is unknown.
QString settingsFilePath(const QString& programFolder);

// Reads the settings file over the settings in `state`. A missing or
// unreadable file changes nothing and says nothing; a bad font string is
// reported through `host` and the partly read description is still taken.
void ReadIni(ProgramState& state, Host& host);

// The complete file text for `state`: backup_timer, the four fonts, the
// emulator system, then the switch, choice, text and number rows in table order.
QByteArray iniFileText(const ProgramState& state);

// Writes the settings file through the safe save: a failed write leaves the
// old file as it was. False, with the reason in `reason`, when it cannot be
// written; the settings in memory are unaffected. Nothing is shown here:
// callers decide whether to tell (the program folder may be read-only).
bool WriteIni(const ProgramState& state, QString* reason = nullptr);
