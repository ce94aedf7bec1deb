#include "settings/settingfolder.h"
#include "shell/programstate.h"
#include <QDir>

namespace {

// Absolute in either form the settings file may hold: from the root ("/",
// "\\") or from a drive ("C:"), whatever system reads it.
bool isAbsoluteSetting(const QString& value)
{
    if (value.startsWith(u'/') || value.startsWith(u'\\'))
        return true;
    return value.size() >= 2 && value[1] == u':' && value[0].isLetter() && value[0].unicode() < 128;
}

} // namespace

QString settingFolder(const QString& value, const QString& programFolder)
{
    if (value.isEmpty() || isAbsoluteSetting(value) || !QDir::isRelativePath(value) ||
        programFolder.isEmpty())
        return value;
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
