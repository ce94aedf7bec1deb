#pragma once
#include <QString>
#include <QStringList>

// zephra --build PROJECT.zph [--home DIR] [--no-launch]: opens the project
// without any window and runs Build All on it, the readout going to standard
// output as it arrives.
struct HeadlessBuildOptions {
    QString projectFile;
    QString home; // --home DIR or ZEPHRA_HOME; empty: the executable's folder
    bool launch = true; // --no-launch: never start the emulator
};

namespace HeadlessExit {
enum : int { Completed = 0, Aborted = 1, Unreadable = 2 };
}

// Whether the program was asked for the headless build (or its --help): then
// no window system is needed at all.
bool isHeadlessRequest(int argc, const char* const* argv);

// The text of --help.
QString usageText();

// Runs the request: --help prints the usage and returns 0; --build returns
// 0 after "* BUILD COMPLETE *", 1 after "* BUILD ABORTED *" and 2 when the
// project cannot be read (or none is named).
int runHeadlessRequest(const QStringList& arguments, const QString& homeFromEnvironment);
