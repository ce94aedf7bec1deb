#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// zephra --build PROJECT.zph [--home DIR] [--no-launch]: opens the project
// without any window and runs Build All on it, the readout going to standard
// output as it arrives.
struct HeadlessBuildOptions {
    QString projectFile;
    QString home; // --home DIR or ZEPHRA_HOME; empty: chosen by programFolderAtStart
    bool launch = true; // --no-launch: never start the emulator
};

namespace HeadlessExit {
enum : int { Completed = 0, Aborted = 1, Unreadable = 2 };
}

// Whether the program was asked for the headless build (or its --help or
// --version): then
// no window system is needed at all.
bool isHeadlessRequest(int argc, const char* const* argv);

// The text of --help.
QString usageText();

// The text of --version: the program's name and version, one line.
QString versionText();

// Runs the request: --help prints the usage, --version the version, and
// both return 0; --build returns
// 0 after "* BUILD COMPLETE *", 1 after "* BUILD ABORTED *" and 2 when the
// project cannot be read (or none is named).
int runHeadlessRequest(const QStringList& arguments, const QString& homeFromEnvironment);

// A component as a completed headless build left it.
struct BuiltComponent {
    QString name; // the source file name
    QString sourcePath;
    QString outputPath; // in the project's Files folder; empty when it has no output
    QString outputObject;
    QString targetCpu;
    bool assembled = false; // false for a copied or tokenized component
    bool hasErrors = false; // its assembler reported lines with errors
};

struct BuiltProject {
    QString folder;
    QDateTime started; // when the build began
    QList<BuiltComponent> components; // in tab order
};

// Builds the project as --build does and, after BUILD COMPLETE, returns what
// `afterBuild` returns; 2 when the project cannot be read or the build was
// aborted.
int buildProjectThen(
    const HeadlessBuildOptions& options, const std::function<int(const BuiltProject&)>& afterBuild);
