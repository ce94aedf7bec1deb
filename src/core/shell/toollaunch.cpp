/*
 * Starts help documents and external programs for menu commands. launchTargetFor looks the command
 * up in kRows and works out what to open and in which folder; launchTool then checks the target,
 * looks for a substitute where a system program has no path, and hands the result to the
 * ShellLauncher. Paths of shipped tools come from the tools in ProgramState, so those must be
 * filled in first. A launch that fails is reported as a line on the host, while an unknown command
 * only returns false.
 */
#include <QFileInfo>
#include <core/host/host.h>
#include <core/settings/defaultpaths.h>
#include <core/settings/settingfolder.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <core/shell/shelllauncher.h>
#include <core/shell/toollaunch.h>
#include <core/text/keyvaluetokens.h>

namespace {

// Names the folder a row works in; for a help document it is also the folder that holds the file.
enum class Folder { Help, OmniFlop, Project, ProjectDisks, None };

// Which program a row starts: a shipped CoCo tool, or a system program.
enum class Program {
    None,
    WImgTool,
    OmniFlop,
    Port,
    PCalc,
    Qetb,
    DloadCc,
    CocoTran,
    NotePad,
    Console,
    Calculator
};

struct LaunchRow {
    Cmd::Id command;
    const char* name;
    const char* document; // a help document's file name, or null for a program
    Program program;
    Folder folder;
};

// The document field decides the kind: a row with a file name opens a document and has
// Program::None, a row with nullptr starts its Program. Each command stands once, as the search
// stops at the first match.
constexpr LaunchRow kRows[] = {
    {Cmd::ZephraHelp, "Zephra Help", "zephra.chm", Program::None, Folder::Help},
    {Cmd::EmulatorHelp, "M.E.S.S. Help", "mess.chm", Program::None, Folder::Help},
    {Cmd::HolmacAssemblerHelp, "HOLMAC Assembler", "holmac.pdf", Program::None, Folder::Help},
    {Cmd::CasmAssemblerHelp, "CASM Assembler", "casm.chm", Program::None, Folder::Help},
    {Cmd::TelemarkSystemFiles, "System Files List", "tasm_readme.txt", Program::None, Folder::Help},
    {Cmd::TelemarkUsersManual, "User's Manual", "tasmman.htm", Program::None, Folder::Help},
    {Cmd::TelemarkCpuTables, "CPU Table Definitions", "tasmtabs.htm", Program::None, Folder::Help},
    {Cmd::Memo6309, "6309 Memo", "Memo6309.txt", Program::None, Folder::Help},
    {Cmd::Reference6809, "6809/6309 Reference", "HD63B09EP_Technical_Guide_II.doc", Program::None,
        Folder::Help},
    {Cmd::OmniFlopUserGuide, "OmniFlop User Guide", "user guide.pdf", Program::None,
        Folder::OmniFlop},

    {Cmd::NotePad, "MS Note Pad", nullptr, Program::NotePad, Folder::Project},
    {Cmd::MsConsole, "MS Console", nullptr, Program::Console, Folder::Project},
    {Cmd::WImgTool, "M.E.S.S. WImgTool", nullptr, Program::WImgTool, Folder::ProjectDisks},
    {Cmd::OmniFlop, "OmniFlop", nullptr, Program::OmniFlop, Folder::ProjectDisks},
    {Cmd::JvcFloppyDiskPort, "JVC Floppy Disk Port", nullptr, Program::Port, Folder::ProjectDisks},
    {Cmd::PCalc, "PCalc", nullptr, Program::PCalc, Folder::Project},
    {Cmd::TextFileBrowser, "Text File Browser", nullptr, Program::Qetb, Folder::Project},
    {Cmd::DloadServer, "CoCo DLOAD Server", nullptr, Program::DloadCc, Folder::Project},
    {Cmd::BasDetokenizer, "CoCo .BAS Detokenizer", nullptr, Program::CocoTran, Folder::Project},
    // The calculator is a plain command line: no working folder of its own.
    {Cmd::Calculator, "MS Calculator", nullptr, Program::Calculator, Folder::None},
};

// The commands of kRows again, kept by hand. A new row needs its command here too, because
// launchCommands hands out this list while launchTargetFor searches kRows.
constexpr int kCommands[] = {
    Cmd::ZephraHelp,
    Cmd::EmulatorHelp,
    Cmd::HolmacAssemblerHelp,
    Cmd::CasmAssemblerHelp,
    Cmd::TelemarkSystemFiles,
    Cmd::TelemarkUsersManual,
    Cmd::TelemarkCpuTables,
    Cmd::Memo6309,
    Cmd::Reference6809,
    Cmd::OmniFlopUserGuide,
    Cmd::NotePad,
    Cmd::MsConsole,
    Cmd::WImgTool,
    Cmd::OmniFlop,
    Cmd::JvcFloppyDiskPort,
    Cmd::PCalc,
    Cmd::TextFileBrowser,
    Cmd::DloadServer,
    Cmd::BasDetokenizer,
    Cmd::Calculator,
};
// Compares only the lengths, so it catches a forgotten entry but not a wrong id.
static_assert(std::size(kCommands) == std::size(kRows));

// Desktop programs that do the system program's job, most common first.
const QStringList& equivalentsOf(Program program)
{
    // The lists are static because the function returns references to them. Their order decides
    // between several installed programs: with both gedit and kate present, gedit is taken.
    static const QStringList editors{QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
        QStringLiteral("kate"), QStringLiteral("kwrite"), QStringLiteral("mousepad"),
        QStringLiteral("pluma"), QStringLiteral("xed"), QStringLiteral("featherpad"),
        QStringLiteral("leafpad")};
    static const QStringList terminals{QStringLiteral("x-terminal-emulator"),
        QStringLiteral("gnome-terminal"), QStringLiteral("konsole"),
        QStringLiteral("xfce4-terminal"), QStringLiteral("mate-terminal"),
        QStringLiteral("lxterminal"), QStringLiteral("xterm")};
    static const QStringList calculators{QStringLiteral("gnome-calculator"),
        QStringLiteral("kcalc"), QStringLiteral("mate-calc"), QStringLiteral("galculator"),
        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    static const QStringList none;
    switch (program) {
    case Program::NotePad: return editors;
    case Program::Console: return terminals;
    case Program::Calculator: return calculators;
    default: return none;
    }
}

// An empty path is a signal, not an error: launchTool answers it by trying the equivalents. Off
// Windows that is how the editor, console and calculator are found.
QString programPath(Program program, const ProgramState& state, bool windows)
{
    const ToolPaths& t = state.tools;
    switch (program) {
    case Program::WImgTool: return t.wimgtool;
    case Program::OmniFlop: return t.omniflop;
    case Program::Port: return t.port;
    case Program::PCalc: return t.pcalc;
    case Program::Qetb: return t.qetb;
    case Program::DloadCc: return t.dloadcc;
    case Program::CocoTran: return t.cocotran;
    // Windows finds its own programs by bare name; other systems have none of them.
    case Program::NotePad: return windows ? QStringLiteral("notepad.exe") : QString();
    case Program::Console: return windows ? QStringLiteral("cmd.exe") : QString();
    case Program::Calculator: return windows ? QStringLiteral("calc.exe") : QString();
    case Program::None: break;
    }
    return {};
}

// Without an open project, tools start in the general projects folder instead.
QString projectFolder(const ProgramState& state)
{
    return state.project.isOpen() ? state.project.folder : projectsFolder(state);
}

QString folderOf(Folder folder, const ProgramState& state, QChar separator)
{
    switch (folder) {
    case Folder::Help: return helpFolder(state);
    case Folder::OmniFlop: return state.tools.omniflop_folder;
    case Folder::Project: return projectFolder(state);
    // With the project folder /p and the separator / this gives /p/Disks. Nothing here creates the
    // folder; launchTool leaves it out when it does not exist.
    case Folder::ProjectDisks: return projectFolder(state) + separator + QStringLiteral("Disks");
    case Folder::None: break;
    }
    return {};
}

void say(Host& host, const QString& text)
{
    host.print(fileBytesOfText(text) + '\r');
}

} // namespace

std::span<const int> launchCommands()
{
    return kCommands;
}

std::optional<LaunchTarget> launchTargetFor(int command, const ProgramState& state, QChar separator)
{
    // The separator doubles as the platform test, so passing a backslash yields the Windows target
    // on any system, and any other character the target for the rest.
    const bool windows = separator == u'\\';
    for (const LaunchRow& row : kRows) {
        if (row.command != command)
            continue;
        LaunchTarget target;
        target.name = QString::fromLatin1(row.name);
        target.workingFolder = folderOf(row.folder, state, separator);
        if (row.document) {
            target.kind = LaunchTarget::Kind::Document;
            // Uses the row's folder as it stands, so a missing help folder still gives a full path
            // that the "not installed" message can show.
            target.path = target.workingFolder + separator + QString::fromLatin1(row.document);
        } else {
            target.kind = LaunchTarget::Kind::Program;
            target.path = programPath(row.program, state, windows);
            // On Windows the system programs already have a path, so the list stays empty there.
            // Shipped tools get an empty list on every system.
            if (!windows)
                target.equivalents = equivalentsOf(row.program);
        }
        return target;
    }
    return std::nullopt;
}

// Returns true only when the launcher reports a successful start. False covers both a command
// without a row, which prints nothing, and a failure, which prints one line; the caller cannot
// tell them apart by the result.
bool launchTool(int command, const ProgramState& state, ShellLauncher& launcher, Host& host,
    const FileProbe& exists, const ProgramLookup& findProgram)
{
    const auto target = launchTargetFor(command, state);
    if (!target)
        return false;
    // Without a probe from the caller the real file system is asked, and a folder of the same name
    // does not count as the file.
    const FileProbe fileExists =
        exists ? exists : [](const QString& path) { return QFileInfo(path).isFile(); };
    const ProgramLookup lookup = findProgram ? findProgram : findInstalledProgram;
    // A working folder that does not exist, such as a project without Disks, is passed on as an
    // empty string rather than stopping the launch. This check asks the file system directly, even
    // when the caller supplies its own probe.
    const QString folder =
        !target->workingFolder.isEmpty() && QFileInfo(target->workingFolder).isDir()
        ? target->workingFolder
        : QString();

    if (target->kind == LaunchTarget::Kind::Document) {
        // Checked before opening, so a missing document gets its own message, separate from a
        // failed open.
        if (!fileExists(target->path)) {
            say(host, target->name + QStringLiteral(" is not installed: ") + target->path);
            return false;
        }
        if (launcher.openDocument(target->path, folder))
            return true;
        say(host, QStringLiteral("Could not open ") + target->path);
        return false;
    }

    QString program = target->path;
    // Takes the first equivalent that the lookup resolves to a non-empty path. A shipped tool
    // whose path is empty also comes here, finds no equivalents and is reported as not installed.
    if (program.isEmpty()) {
        for (const QString& name : target->equivalents) {
            program = lookup(name);
            if (!program.isEmpty())
                break;
        }
        if (program.isEmpty()) {
            say(host, target->name + QStringLiteral(" is not installed on this system"));
            return false;
        }
    } else if (QFileInfo(program).isAbsolute() && !fileExists(program)) {
        // A shipped tool must be where the program folder says; a system
        // program named bare is the system's to find.
        say(host, target->name + QStringLiteral(" is not installed: ") + program);
        return false;
    }
    // "notepad.exe" arrives here unchecked because it is not an absolute path; if the system
    // cannot find it, the failure shows up as a refused start below.
    if (launcher.startProgram(program, folder))
        return true;
    say(host, QStringLiteral("Could not start ") + target->name + QStringLiteral(": ") + program);
    return false;
}
