#pragma once
#include <QDir>
#include <QString>
#include <core/build/assemblerprofiles.h>

class Host;
struct ProgramState;

// What the command of one component is made from: its file, its assembler
// and the document's build settings.
struct AsmCommandInput {
    QString sourceFileName; // the component's file name, no folder
    QString assemblerName; // the document's assembler field
    QString outputFilename; // placed in the project's Files folder
    QString outputObject;
    QString customOptions;
    QString cpuOption; // the target CPU's assembler switch
    bool listing = false;
    bool symbols = false;
    bool quiet = false;
    bool debug = false;
    bool exportErrors = false;

    // The values of the current document state and its switches.
    static AsmCommandInput fromState(
        const ProgramState& state, const QString& sourceFileName, const QString& assemblerName);
};

// The command that starts a component's assembler. `command` is empty after
// a failure; `slot` is the profile found (-1 when none).
struct AsmCommand {
    QString programPath;
    QString command;
    int slot = -1;
    bool ok = false;
};

// Capacities of the results, in characters including the terminator.
namespace AsmCommandCapacity {
constexpr int kProgramPath = 512;
constexpr int kCommand = 512;
constexpr int kOptions = 256;
} // namespace AsmCommandCapacity

// makeAsmCommand: finds the profile named `assemblerName`, resolves its
// program inside the profile folder unless the path is absolute, builds the
// options text from the switches and the output object and fills the
// profile's template. The command is echoed into the readout ("\r\n" before
// and after) whether or not it could be made; a failure (no such profile, a
// result too long) shows "There was a problem in makeAsmCommand()."
// `separator` joins folders: the native one, or '\\' for the Windows form.
AsmCommand makeAsmCommand(const AsmCommandInput& input, const AssemblerProfiles& profiles,
    Host& host, QChar separator = QDir::separator());
AsmCommand makeAsmCommand(const ProgramState& state, Host& host, const QString& sourceFileName,
    const QString& assemblerName, QChar separator = QDir::separator());

// `text` without the blanks and TABs around it, and only those: a profile's
// switch may end in other white space its assembler expects, and a file name
// keeps what the name check is there to refuse.
QString trimBlanks(const QString& text);

// The profile's switch for an output object; an unknown object builds a
// multi-origin file.
QString outputObjectSwitch(const AssemblerProfile& profile, const QString& outputObject);

// The output file name a component gets when it names none: the source name
// up to its first period, then ".s19" for an S-Record and ".bin" otherwise.
// Empty when the source name has no period or begins with it.
QString defaultOutputFilename(const QString& sourceFileName, const QString& outputObject);

// Whether a profile's program path is used as it stands rather than inside
// the profile folder: a drive letter, a colon and a backslash in the Windows
// form, a path beginning with the separator otherwise.
bool isAbsoluteProgramPath(const QString& path, QChar separator = QDir::separator());

// The program a profile starts: an absolute path as it stands, a relative one
// inside the profile folder. A bare program name that is not there is looked
// for in `programFolder` (the folder of this executable), where an installed
// bundled assembler lies: bin/zasm09 beside bin/zephra, while its profile is
// in the user's program folder. When neither holds it, the profile folder's
// path is kept, so that the failure names where it was looked for first.
QString assemblerProgramPath(const QString& profileFolder, const QString& asmPath,
    const QString& programFolder, QChar separator = QDir::separator());
