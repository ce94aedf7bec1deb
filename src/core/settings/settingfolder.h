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

class Host;

// A program folder copied or moved elsewhere keeps the absolute folders its settings file
// names, which now lead to the old place (or nowhere). A folder setting that names no folder,
// where the program folder holds a folder of the same name, is set to that one; the readout
// says so once.
void adoptMovedFolders(ProgramState& state, Host& host);
