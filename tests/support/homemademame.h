#pragma once
// MAME's coco on a home-made ROM set (tests/mameref/mkrom.py makes one that runs a given
// program at reset), so that the real emulator can be tested without Tandy's ROMs.
#include <core/settings/settings.h>

#include <QDir>
#include <QProcess>
#include <QString>

// Makes the ROM set in `folder`/roms that runs the program file `program`; the fault
// python3 reported, or empty.
inline QString makeHomeMadeRoms(const QString& program, const QString& folder)
{
    QProcess rom;
    rom.start(QStringLiteral("python3"),
        {QStringLiteral(ZEPHRA_FIXTURES "/../mameref/mkrom.py"), QStringLiteral("coco"), program,
            QDir(folder).filePath(QStringLiteral("roms"))});
    if (!rom.waitForFinished(30000) || rom.exitCode() != 0)
        return QString::fromLocal8Bit(rom.readAllStandardError()) + QStringLiteral(" (mkrom.py)");
    return {};
}

// Settings that start `mame` as coco on that ROM set, without sound, picture or the
// files MAME keeps, everything it writes below `folder`; `moreOptions` are appended.
inline void useHomeMadeMame(
    Settings& settings, const QString& mame, const QString& folder, const QString& moreOptions = {})
{
    const QDir dir(folder);
    settings.mess_backend_pathname = mame;
    settings.mess_defaultsys = QStringLiteral("coco");
    settings.mess_no_scan = settings.mess_scan75 = settings.mess_scan50 = settings.mess_scan25 =
        false;
    settings.mess_cmd_options = QStringLiteral("-rompath ") + dir.filePath(QStringLiteral("roms")) +
        QStringLiteral(" -video none -sound none -skip_gameinfo -cfg_directory ") +
        dir.filePath(QStringLiteral("cfg")) + QStringLiteral(" -nvram_directory ") +
        dir.filePath(QStringLiteral("nv")) + QStringLiteral(" -homepath ") + folder +
        (moreOptions.isEmpty() ? QString() : QLatin1Char(' ') + moreOptions);
}
