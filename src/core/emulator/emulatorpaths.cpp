/*
 * Builds the emulator's configuration paths purely by joining text, without looking at the disk,
 * so a result may name nothing that exists. The backup name is derived from the system file's
 * name, which keeps the two side by side.
 */
#include <core/emulator/emulatorpaths.h>
#include <core/settings/settings.h>

QString emulatorFolder(const QString& programPath, QChar separator)
{
    // With "/" as separator, "/opt/mame" gives "/opt", while "/mame" gives an empty folder.
    const qsizetype last = programPath.lastIndexOf(separator);
    return last < 0 ? programPath : programPath.left(last);
}

QString emulatorIniFolder(const Settings& settings, QChar separator)
{
    if (!settings.mess_ini_path.isEmpty())
        return settings.mess_ini_path;
    return emulatorFolder(settings.mess_backend_pathname, separator) + separator +
        QStringLiteral("ini");
}

QString emulatorSystemFile(const QString& iniFolder, const QString& system, QChar separator)
{
    return iniFolder + separator + system + QStringLiteral(".ini");
}

QString emulatorSystemBackup(const QString& iniFolder, const QString& system, QChar separator)
{
    return emulatorSystemFile(iniFolder, system, separator) + QStringLiteral("_bak");
}

bool isPlainSystemName(const QString& system)
{
    if (system.isEmpty())
        return false;
    for (qsizetype i = 0; i < system.size(); ++i) {
        const char16_t c = system.at(i).unicode();
        const bool alnum =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        // Only ASCII letters and digits pass, so accented letters fail, and so does "_" in first
        // place.
        if (!alnum && (i == 0 || c != u'_'))
            return false;
    }
    return true;
}
