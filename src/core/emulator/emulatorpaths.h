#pragma once
#include <QDir>
#include <QString>

struct Settings;

// The emulator folder: the emulator program's path before its last separator,
// the whole path when it has none.
QString emulatorFolder(const QString& programPath, QChar separator = QDir::separator());

// The folder of the emulator's per-system configuration files: the setting
// mess_ini_path when set, otherwise the emulator folder + "ini".
QString emulatorIniFolder(const Settings& settings, QChar separator = QDir::separator());

// The emulator system file of `system` in `iniFolder` (folder + system +
// ".ini") and its backup (the same name + "_bak").
QString emulatorSystemFile(
    const QString& iniFolder, const QString& system, QChar separator = QDir::separator());
QString emulatorSystemBackup(
    const QString& iniFolder, const QString& system, QChar separator = QDir::separator());

// A system name as the emulator names its machines: letters, digits and
// underscores, beginning with a letter or digit. Anything else (a separator,
// a blank, a leading "-") could make a name read from a project file point
// the configuration rewrite at another file or turn into an emulator option.
bool isPlainSystemName(const QString& system);
