#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProgramState;
class Host;

// The settings file "zephra.ini" in the program folder: one key-value line per
// setting, read once at start-up over the built-in defaults and written back
// whole at every save point.

// The settings file's full path; empty while the program folder is unknown.
QString settingsFilePath(const QString& programFolder);

// Reads the settings file over the settings in `state`. A missing or
// unreadable file changes nothing and says nothing; one that is no regular
// file (a folder, a device) or is far too large for a settings file is not
// read and is named in a message. A bad font string is reported through
// `host` and the partly read description is still taken.
void readIni(ProgramState& state, Host& host);

// The complete file text for `state`: backup_timer, the four fonts, the
// emulator system, then the switch, choice, text and number rows in table order.
QByteArray iniFileText(const ProgramState& state);

// Writes the settings file through the safe save: a failed write leaves the
// old file as it was. A "zephra.ini" that is a link leading out of the
// program folder is not written through. False, with the reason in
// `reason`, when it cannot be written; the settings in memory are
// unaffected. Nothing is shown here: callers decide whether to tell (the
// program folder may be read-only).
bool writeIni(const ProgramState& state, QString* reason = nullptr);

// Removes what settings writes cut off by a kill or a crash left in the
// program folder (see removeLeftoverSaves); returns the names removed. Run
// at start, before the settings are read.
QStringList removeLeftoverSettingsSaves(const QString& programFolder);

// A value the settings file cannot hold: its writer quotes every value and
// its reader ends a value at the next double quote.
inline bool fitsSettingsFile(const QString& value)
{
    return !value.contains(QLatin1Char('"'));
}
