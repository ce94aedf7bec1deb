#pragma once
#include <QString>
#include <QStringList>

// The first argument after the program's own name in a command line as one
// string: blanks separate arguments, double quotes keep blanks and are dropped.
QString firstCommandLineArgument(const QString& commandLine);

// A composed command line as the argument list a program started without a
// shell receives, read by the Windows rules: blanks and TABs separate
// arguments, double quotes group (and are dropped, so "" is an empty
// argument), backslashes are ordinary characters. "a","b" stays one argument.
QStringList splitCommandLine(const QString& commandLine);

// What the program was started with, from its argument list.
struct StartOptions {
    QString home; // --home DIR or ZEPHRA_HOME; empty: chosen by programFolderAtStart
    QString projectFile; // the first remaining argument; empty: none
};

// Takes "--home DIR" (or "--home=DIR") out of the arguments; the first other
// argument after the program's name is the project to open.
StartOptions parseStartOptions(const QStringList& arguments, const QString& homeFromEnvironment);
