#pragma once
#include <QString>

// A folder setting as the folder it names. A relative one (".", "Asm") lies
// in the program folder, where the settings file that holds it lives, never
// in whatever folder the program happened to be started from. An absolute
// one is taken as it is written; an empty one stays empty (no folder).
QString settingFolder(const QString& value, const QString& programFolder);

struct ProgramState;

// The folders the program works in, from their settings as above.
QString assemblersFolder(const ProgramState& state);
QString projectsFolder(const ProgramState& state);
QString helpFolder(const ProgramState& state);
