#pragma once
#include <QChar>
#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

struct ProgramState;
class Host;
class ShellLauncher;

// What a Tools or Help command opens and where.
struct LaunchTarget {
    enum class Kind { Document, Program };
    Kind kind = Kind::Program;
    QString name; // the menu label without its shortcut, for the readout
    QString path; // the document or program; empty when the system has none by that name
    QString workingFolder;
    // Desktop programs that stand in for a system program this system does
    // not have (a text editor for the note pad, a terminal for the console),
    // in order of preference.
    QStringList equivalents;
};

// The Tools and Help commands that open a document or start a program.
std::span<const int> launchCommands();

// The target of one of those commands, or nothing for any other command.
// The folder given as the project folder is the open project's, and
// projects_path while no project is open. The CoCo tools always lie under
// the program folder's Tools folder; the help documents in help_path.
// With '\\' as separator the system programs are Windows' own.
std::optional<LaunchTarget> launchTargetFor(
    int command, const ProgramState& state, QChar separator = QDir::separator());

// Tells whether a file exists; finds a program on the search path.
using FileProbe = std::function<bool(const QString& path)>;
using ProgramLookup = std::function<QString(const QString& name)>;

// Opens or starts the command's target without waiting for it. What cannot
// be done says so in one readout line: a missing document or program, one
// whose start failed. A missing system program is replaced by the first
// installed equivalent. A working folder that does not exist is not used.
// False when nothing was opened or started.
bool launchTool(int command, const ProgramState& state, ShellLauncher& launcher, Host& host,
    const FileProbe& exists = {}, const ProgramLookup& findProgram = {});
