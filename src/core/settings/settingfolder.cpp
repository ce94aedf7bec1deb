/*
 * Turns folder settings into usable paths and repairs those that went stale when the program
 * folder was moved. settingFolder resolves a relative value at each use and leaves the stored
 * setting alone, whereas adoptMovedFolders rewrites absolute settings in place. Both need the
 * program folder and change nothing while it is unknown.
 */
#include <QDir>
#include <QFileInfo>
#include <core/host/host.h>
#include <core/settings/settingfolder.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>

namespace {

// Absolute in either form the settings file may hold: from the root ("/",
// "\\") or from a drive ("C:"), whatever system reads it.
bool isAbsoluteSetting(const QString& value)
{
    if (value.startsWith(u'/') || value.startsWith(u'\\'))
        return true;
    // "C:" alone and "C:Asm" both count as absolute. isLetter() accepts letters of any script,
    // hence the extra ASCII test.
    return value.size() >= 2 && value[1] == u':' && value[0].isLetter() && value[0].unicode() < 128;
}

} // namespace

QString settingFolder(const QString& value, const QString& programFolder)
{
    // The first test catches forms foreign to the running system, such as "C:/Asm" on Linux, which
    // Qt would call relative there.
    if (value.isEmpty() || isAbsoluteSetting(value) || !QDir::isRelativePath(value) ||
        programFolder.isEmpty())
        return value;
    // With the program folder /home/me/z, "Asm" gives /home/me/z/Asm and "." gives /home/me/z
    // itself.
    return QDir::toNativeSeparators(QDir::cleanPath(
        QDir::fromNativeSeparators(programFolder) + u'/' + QDir::fromNativeSeparators(value)));
}

QString assemblersFolder(const ProgramState& state)
{
    return settingFolder(state.settings.assemblers_path, state.tools.program_folder);
}

QString projectsFolder(const ProgramState& state)
{
    return settingFolder(state.settings.projects_path, state.tools.program_folder);
}

QString helpFolder(const ProgramState& state)
{
    return settingFolder(state.settings.help_path, state.tools.program_folder);
}

void adoptMovedFolders(ProgramState& state, Host& host)
{
    const QString programFolder = state.tools.program_folder;
    if (programFolder.isEmpty())
        return;
    Settings& s = state.settings;
    // The pointers lead into the live settings, so an assignment below takes effect at once; the
    // keys serve only the message.
    const struct {
        const char* key;
        QString* value;
    } folders[] = {
        {"projects_path", &s.projects_path},
        {"templates_path", &s.templates_path},
        {"help_path", &s.help_path},
        {"snippets_path", &s.snippets_path},
        {"libraries_path", &s.libraries_path},
        {"tools_path", &s.tools_path},
        {"media_path", &s.media_path},
        {"assemblers_path", &s.assemblers_path},
    };
    QByteArray said;
    for (const auto& folder : folders) {
        // A copy, because the message names the old value after the setting has been overwritten.
        const QString value = *folder.value;
        if (!isAbsoluteSetting(value) || QFileInfo(value).isDir())
            continue;
        // The last non-empty part: "/old/z/Asm/" gives "Asm", while "/" gives an empty name and is
        // skipped.
        const QString name =
            QDir::fromNativeSeparators(value).section(u'/', -1, -1, QString::SectionSkipEmpty);
        // These would match the program folder's parent or the program folder itself, which always
        // look like a find.
        if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
            continue;
        const QString here = QDir(programFolder).filePath(name);
        if (!QFileInfo(here).isDir())
            continue;
        *folder.value = QDir::toNativeSeparators(here);
        said += QByteArray("  ") + folder.key + ": " + fileBytesOfText(value) + " -> " +
            fileBytesOfText(*folder.value) + "\r";
    }
    // All changes are gathered into one print, and nothing is printed when no folder was replaced.
    if (!said.isEmpty())
        host.print("\rThe settings file names folders that are not there (was the program folder "
                   "copied or moved?); those of this program folder are used:\r" +
            said);
}
