#pragma once
#include <QChar>
#include <QDir>
#include <QString>
#include <functional>

struct ProgramState;
class Host;

// Finds an installed program by bare name on the search path; empty when none.
using ProgramFinder = std::function<QString(const QString& name)>;
QString findInstalledProgram(const QString& name);

constexpr int kPathCapacity = 512; // characters including the terminator

// Gives every folder and tool path its built-in value, derived from the
// program folder (given without a trailing separator), and sets the other
// working values that start every run. With '\\' as separator the paths are
// the Windows ones (".exe", emulator under the drive root). With '/' they
// have no ".exe", and a tool that is not in the Tools folder but installed on
// the search path (imgtool, the emulator mame) defaults to the installed one,
// so that a fresh machine builds and runs disks without configuration.
// A path over its capacity shows "Problem in setDefaultIni()"; the values
// not yet set by then stay as they were.
void setDefaultIni(ProgramState& state, Host& host, const QString& programFolder,
    QChar separator = QDir::separator(), const ProgramFinder& findOnPath = findInstalledProgram);
