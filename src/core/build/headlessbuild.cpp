/*
 * Runs Build All on one project without a window and turns the outcome into an exit code.
 * runHeadlessRequest answers --help and --version itself and otherwise parses the arguments and
 * calls build; buildProjectThen enters build directly, with a callback that receives a snapshot of
 * the built components. build loads the settings, profiles and panel, reads the project through a
 * TableOpener and then runs BuildAll. One ProgramState is passed to nearly every step, so the
 * order in which build fills it matters.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <core/build/buildall.h>
#include <core/build/componentoutput.h>
#include <core/build/consolehost.h>
#include <core/build/headlessbuild.h>
#include <core/build/makeasmcommand.h>
#include <core/documents/documentpaths.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindowtable.h>
#include <core/documents/filepanel.h>
#include <core/emulator/emulator.h>
#include <core/files/confinedpath.h>
#include <core/platform/stopsignals.h>
#include <core/project/leftpanelmodel.h>
#include <core/project/projectfile.h>
#include <core/settings/defaultpaths.h>
#include <core/settings/inifile.h>
#include <core/settings/programfolder.h>
#include <core/settings/settingfolder.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>
#include <cstdio>

namespace {

// Starts at index 1, past the program's own name. The word after --build or --home is taken as its
// value whatever it looks like, and a repeated option replaces the earlier value.
bool parse(const QStringList& arguments, HeadlessBuildOptions& options, QString& fault)
{
    bool named = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--build") && i + 1 < arguments.size()) {
            options.projectFile = arguments[++i];
            named = true;
        } else if (argument.startsWith(QLatin1String("--build="))) {
            options.projectFile = argument.mid(8);
            named = true;
        } else if (argument == QLatin1String("--home") && i + 1 < arguments.size()) {
            options.home = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--home="))) {
            options.home = argument.mid(7);
        } else if (argument == QLatin1String("--no-launch")) {
            options.launch = false;
        } else if (argument != QLatin1String("--build")) {
            // A --build that ends the list without a value does not come here but gets the fault
            // below about the missing project file; a --home that ends the list does come here.
            fault = QStringLiteral("unknown argument '%1'").arg(argument);
            return false;
        }
    }
    // An empty value, as in "--build=", counts as no project at all.
    if (!named || options.projectFile.isEmpty()) {
        fault = QStringLiteral("--build needs a project file");
        return false;
    }
    return true;
}

// The text is written by its byte count and not as a format, so a percent sign in a file name is
// printed as it stands.
void complain(const QString& text)
{
    const QByteArray bytes = "zephra: " + text.toLocal8Bit() + "\n";
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// The project's documents as a table: a component is opened when its file
// can be read, as the program opens it into a window.
class TableOpener : public ProjectDocumentOpener {
public:
    TableOpener(DocumentWindowTable& windows, DocumentSession& session)
        : m_windows(windows), m_session(session)
    {
    }
    DocumentId openComponent(const QString& className, const QString& path, const QString& tabText,
        const QString& /*assembler*/) override
    {
        // Tested before anything is added, so a component whose file is missing, or is a folder,
        // leaves no entry in the window table.
        if (!QFileInfo(path).isFile())
            return kNoDocument;
        const DocumentId window = m_windows.add(className.toLower(), path);
        m_windows.setActive(window);
        m_session.attachNewWindow(window, tabText, true);
        return window;
    }

private:
    // Both are borrowed from build, where they are declared before the opener and so outlive it.
    DocumentWindowTable& m_windows;
    DocumentSession& m_session;
};

// The console of a build that the termination signals stop: the running
// program and all it started are ended, and the build ends as aborted.
class StoppableConsoleHost : public ConsoleHost {
public:
    // Empty until build has made its BuildAll; before that a termination signal calls nothing
    // here.
    std::function<void()> stop;
    void keepResponsive() override
    {
        // stop is called again each time this runs while arrived() answers true, so it has to bear
        // being repeated.
        if (m_signals.arrived() && stop)
            stop();
    }

private:
    StopSignals m_signals;
};

// Copies what the tabs hold into plain values, so that the callback needs none of build's own
// objects. Tabs without a record, or with one that is not a component, are left out. The field
// started is not set here; build fills it in from the time it took before the run.
BuiltProject builtProject(
    const ProgramState& state, const DocumentTabs& tabs, const DocumentWindowTable& windows)
{
    BuiltProject built;
    built.folder = state.project.folder;
    for (int tab = 0; tab < tabs.count(); ++tab) {
        const DocumentRecord* record = tabs.record(tab);
        if (!record || !record->is_component)
            continue;
        BuiltComponent component;
        // The window's caption serves as the source path, the one TableOpener gave when it added
        // the window.
        component.sourcePath = windows.caption(record->child_window);
        component.name = fileNameOfPath(component.sourcePath);
        component.hasErrors = record->has_error_marks;
        component.outputObject = record->output_object;
        component.targetCpu = record->target_cpu;
        // False for a copied output, and also when no output object is set.
        component.assembled =
            !isCopiedOutput(record->output_object) && !record->output_object.isEmpty();
        const QString output =
            componentOutputName(record->output_filename, component.name, record->output_object);
        // Without an output name outputPath stays empty, where joining would have given a path
        // that looks like an output. The slash is passed because QDir takes it as the separator on
        // every platform.
        if (!output.isEmpty())
            component.outputPath =
                QDir(state.project.folder).filePath(componentOutputPath(output, u'/'));
        built.components.append(component);
    }
    return built;
}

int build(const HeadlessBuildOptions& options,
    const std::function<int(const BuiltProject&)>& afterBuild = {})
{
    QString fault;
    const QString programFolder = programFolderAtStart(options.home, &fault);
    // A folder that could not be filled is only reported; the build goes on with the path that was
    // returned.
    if (!fault.isEmpty())
        complain(QStringLiteral("the program folder could not be filled: %1").arg(fault));
    // Made absolute first because the project's folder is cut from this path below: a bare
    // "demo.zph" would have no folder part to cut.
    const QString path =
        QDir::toNativeSeparators(QFileInfo(options.projectFile).absoluteFilePath());
    // Tested before leftover settings saves are removed and the settings are read, so a mistyped
    // name ends here.
    if (!QFileInfo(path).isFile()) {
        complain(QStringLiteral("cannot read the project file '%1'").arg(path));
        return HeadlessExit::Unreadable;
    }

    StoppableConsoleHost host;
    ProgramState state;
    // The defaults go in before readIni, since the reverse order would put them over the user's
    // own values. In the same way the profiles are loaded before the panel takes their names, and
    // entry 0 is chosen only once the list is filled.
    setDefaultIni(state, host, programFolder);
    removeLeftoverSettingsSaves(programFolder);
    readIni(state, host);
    LeftPanelModel panel;
    // This registers the address of a local that is destroyed before state is. Every return after
    // this line therefore needs the matching remove first, as the failed read and the end of the
    // run have it.
    state.dialogs.add(kLeftPanelDialog, &panel);
    updateFilePanel(state, panel, host);
    state.profiles.addAssemblers(assemblersFolder(state), host);
    panel.setItems(LeftPanelId::Assembler, state.profiles.names());
    state.catalogue.learnMESSSystem(programFolder, host, panel);
    panel.selectEmulatorSystem(state.settings.mess_defaultsys);
    panel.setCurrentIndex(LeftPanelId::Assembler, 0);

    DocumentTabs tabs;
    DocumentWindowTable windows;
    DocumentSession session(state, tabs, panel, windows, host);
    ProjectProfile profile;
    ProjectFile projectFile(state, profile, tabs, panel, session, windows, host);

    // Opened as the program opens a project named on its command line.
    state.project.current_disk_name = QStringLiteral("[none]");
    updateFilePanel(state, panel, host);
    // readProjectFile is given the bare file name only, so the folder has to be in the state
    // before the call.
    state.project.folder = folderOfPath(path);
    const QString fileName = fileNameOfPath(path);
    state.project.name = projectNameOfFile(fileName);
    TableOpener opener(windows, session);
    const bool read = projectFile.readProjectFile(fileName, opener);
    updateFilePanel(state, panel, host);
    // A read that reports success still counts as failed when no project is open after it.
    if (!read || !state.project.isOpen()) {
        host.print("\r");
        complain(QStringLiteral("cannot read the project file '%1'").arg(path));
        state.dialogs.remove(kLeftPanelDialog, &panel);
        return HeadlessExit::Unreadable;
    }

    // The emulator runs on once this program has ended; none was started
    // here before, so there is none to stop.
    bool settingsUnsaved = false;
    Emulator emulator(state, panel, host);
    emulator.setDetached(true);
    // The save point captures by reference. All it names is declared before buildAll and so is
    // destroyed after it; a new local used in here has to be declared above this line too.
    BuildAll buildAll(state, tabs, panel, session, windows, host, emulator, [&] {
        // No document can be modified here: the save point writes the
        // project and settings files, as Save All does.
        projectFile.writeProjectFile(state.project.name);
        session.updateCurrentChild();
        readLeftPanel(state, panel, host);
        // The window says this in its readout; here it goes to standard
        // error, once, so that the build's output stays the readout's.
        QString reason;
        // writeIni stands first in the condition so that the settings are written at every save
        // point; the flag holds back only the repeated message.
        if (!writeIni(state, &reason) && !settingsUnsaved) {
            settingsUnsaved = true;
            complain(QStringLiteral("the settings could not be saved to '%1': %2")
                         .arg(settingsFilePath(programFolder), reason));
        }
    });
    buildAll.setLaunchAllowed(options.launch);
    // Can be set only now that buildAll exists. It asks for the stop and returns; the outcome
    // still comes from run.
    host.stop = [&buildAll] { buildAll.requestStop(); };
    const QDateTime started = QDateTime::currentDateTime();
    const BuildAll::Outcome outcome = buildAll.run();
    state.dialogs.remove(kLeftPanelDialog, &panel);
    // With a callback an aborted run gives 2, where a plain --build gives 1, so that 1 is left to
    // the callback's own answers. The components passed over by the build are not looked at on
    // this path.
    if (afterBuild) {
        if (outcome != BuildAll::Outcome::Completed)
            return HeadlessExit::Unreadable;
        BuiltProject built = builtProject(state, tabs, windows);
        built.started = started;
        return afterBuild(built);
    }
    switch (outcome) {
    case BuildAll::Outcome::Completed:
        // A build that passed a component over did not build the project.
        return buildAll.notBuilt().isEmpty() ? HeadlessExit::Completed : HeadlessExit::Aborted;
    case BuildAll::Outcome::Aborted: return HeadlessExit::Aborted;
    case BuildAll::Outcome::NoProject: break;
    }
    // NoProject ends here, and so would an outcome the switch does not name.
    return HeadlessExit::Unreadable;
}

} // namespace

// Looks at the raw argument bytes, so it can be called before any application object exists. The
// words count at any position after the program name; --home or --no-launch alone is not a
// headless request.
bool isHeadlessRequest(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--build" || argument.startsWith("--build=") || argument == "--help" ||
            argument == "-h" || argument == "--version")
            return true;
    }
    return false;
}

QString usageText()
{
    // Has to be kept in step with parse by hand. parse knows --build, --home and --no-launch only,
    // so a --run or --disassemble that reached it would be reported as an unknown argument.
    return QStringLiteral(
        "Usage: zephra [--home DIR] [PROJECT.zph]\n"
        "       zephra --build PROJECT.zph [--home DIR] [--no-launch]\n"
        "       zephra --disassemble FILE [--org ADDRESS] [--6309] [--decb]\n"
        "       zephra --run PROJECT.zph [--component NAME] [--cycles N]\n"
        "                    [--dump ADDRESS:LENGTH] [--screen] [--keys TEXT] [--load ADDRESS]\n"
        "\n"
        "  PROJECT.zph       open this project in the IDE\n"
        "  --home DIR        use DIR as the program folder (settings, assemblers,\n"
        "                    tools); also ZEPHRA_HOME\n"
        "  --build FILE      build the project without any window: Build All runs as\n"
        "                    the menu command does, the readout goes to standard\n"
        "                    output as it arrives. Exit code 0 after BUILD COMPLETE,\n"
        "                    1 after BUILD ABORTED or when a component was not\n"
        "                    built, 2 when the project cannot be read\n"
        "  --no-launch       with --build: never start the emulator, even when the\n"
        "                    project asks for it after a completed build\n"
        "  --disassemble FILE\n"
        "                    print the disassembly of a binary file\n"
        "  --run FILE        build the project as --build does (never starting the\n"
        "                    emulator) and run a component in the built-in simulator\n"
        "                    from its exec address until it returns, reaches SWI, the\n"
        "                    cycle limit (--cycles, default 100000000) or an error.\n"
        "                    Prints the stop reason, the registers, the --dump memory\n"
        "                    in hex and, with --screen, the text screen. --keys gives\n"
        "                    the keys the keyboard poll returns (\\r for ENTER),\n"
        "                    --load the address of a contiguous binary. A plain number\n"
        "                    is decimal (0400 is 400); hex is written $0400, 0x0400 or\n"
        "                    0400h. Exit code 0 when\n"
        "                    it returned or reached SWI, 1 on the cycle limit or an\n"
        "                    error, 2 when the project cannot be built\n"
        "  --help            show this text\n"
        "  --version         show the program's version\n"
        "\n"
        "The program folder is the one named with --home, else the folder of the\n"
        "executable when the program's files lie beside it (a build or a portable\n"
        "copy), else $XDG_DATA_HOME/zephra (~/.local/share/zephra), filled on the first\n"
        "start from the installed share/zephra.\n");
}

QString versionText()
{
    return QStringLiteral("zephra " ZEPHRA_VERSION "\n");
}

int runHeadlessRequest(const QStringList& arguments, const QString& homeFromEnvironment)
{
    // Looked for before parsing, so --help is answered even beside arguments that parse would
    // refuse, and it wins over --version.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        const QByteArray text = usageText().toLocal8Bit();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        const QByteArray text = versionText().toLocal8Bit();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    HeadlessBuildOptions options;
    // Set before parse, so that --home replaces the value from the environment. An empty "--home="
    // clears it, which leaves the choice to programFolderAtStart.
    options.home = homeFromEnvironment;
    QString fault;
    if (!parse(arguments, options, fault)) {
        complain(fault);
        // After a fault the usage goes to standard error, unlike the text asked for with --help,
        // so standard output stays empty.
        const QByteArray text = usageText().toLocal8Bit();
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        return HeadlessExit::Unreadable;
    }
    return build(options);
}

// options.launch is taken as given: a caller that wants no emulator has to set it to false. An
// empty afterBuild makes this the same as a plain --build, with its exit codes.
int buildProjectThen(
    const HeadlessBuildOptions& options, const std::function<int(const BuiltProject&)>& afterBuild)
{
    return build(options, afterBuild);
}
