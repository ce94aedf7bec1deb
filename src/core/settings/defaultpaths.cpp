#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <core/host/guarded.h>
#include <core/settings/defaultpaths.h>
#include <core/shell/programstate.h>
#include <core/text/capacity.h>

QString findInstalledProgram(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    // Debian installs the emulator among the games, a folder not every
    // user's search path holds (root's does not).
    return QStandardPaths::findExecutable(
        name, {QStringLiteral("/usr/games"), QStringLiteral("/usr/local/games")});
}

void setDefaultIni(ProgramState& state, Host& host, const QString& programFolder, QChar separator,
    const ProgramFinder& findOnPath)
{
    state.project.name.clear();

    const bool windows = separator == u'\\';
    const QString exe = windows ? QStringLiteral(".exe") : QString();
    const auto under = [&](const QString& folder, const QString& name) {
        return folder + separator + name;
    };
    const auto set = [](QString& target, const QString& value) {
        copyBounded(target, value, kPathCapacity);
    };

    Settings& s = state.settings;
    ToolPaths& t = state.tools;
    // The program folder is what the platform reports and has no capacity of
    // its own; keeping it even when a path under it is too long still lets the
    // settings file be found.
    t.program_folder = programFolder;
    guarded(host, QStringLiteral("Problem in SetDefaultIni()"), [&] {
        set(t.drive_root, windows ? programFolder.left(2) + separator : QString(separator));

        set(s.projects_path, under(programFolder, QStringLiteral("Projects")));
        set(state.project.folder, s.projects_path);
        set(s.help_path, under(programFolder, QStringLiteral("Help")));
        set(s.templates_path, under(programFolder, QStringLiteral("Templates")));
        set(s.snippets_path, under(programFolder, QStringLiteral("Snippets")));
        set(s.libraries_path, under(programFolder, QStringLiteral("Libraries")));
        set(s.media_path, under(programFolder, QStringLiteral("Media")));
        set(s.tools_path, under(programFolder, QStringLiteral("Tools")));
        set(s.assemblers_path, under(programFolder, QStringLiteral("Assemblers")));

        // The tool rules use this default Tools folder, never a stored tools_path.
        const QString tools = s.tools_path;
        const QString imgtool = under(tools, QStringLiteral("imgtool") + exe);
        QString installedImgtool;
        if (!windows && !QFileInfo(imgtool).isFile())
            installedImgtool = findOnPath(QStringLiteral("imgtool"));
        set(s.mess_imgtool_pathname, installedImgtool.isEmpty() ? imgtool : installedImgtool);

        set(t.decb, under(tools, QStringLiteral("decb") + exe));
        set(t.os9, under(tools, QStringLiteral("os9") + exe));
        set(t.omniflop_folder, under(tools, QStringLiteral("OmniFlop")));
        set(t.omniflop, under(t.omniflop_folder, QStringLiteral("omniflop") + exe));
        set(t.wimgtool, under(tools, QStringLiteral("wimgtool") + exe));
        set(t.port, under(tools, QStringLiteral("port") + exe));
        set(t.qetb, under(tools, QStringLiteral("qetb") + exe));
        set(t.pcalc, under(tools, QStringLiteral("pcalc") + exe));
        const QString dloadcc = under(tools, QStringLiteral("dloadcc"));
        set(t.cocotran, under(dloadcc, QStringLiteral("cocotran") + exe));
        set(t.dloadcc, under(dloadcc, QStringLiteral("dloadcc") + exe));

        set(t.emulator_folder, t.drive_root + QStringLiteral("mess"));
        const QString installedEmulator = windows ? QString() : findOnPath(QStringLiteral("mame"));
        set(s.mess_backend_pathname,
            installedEmulator.isEmpty() ? under(t.emulator_folder, QStringLiteral("messgui") + exe)
                                        : installedEmulator);
        // An emulator installed for the whole system keeps its per-system
        // configuration files in the user's own emulator folder, where
        // Debian's mame looks for them first.
        if (!installedEmulator.isEmpty())
            set(s.mess_ini_path, QDir::homePath() + QStringLiteral("/.mame"));

        // The fixed starting values are those the state types are declared with.
        const Settings settingsDefaults;
        const ProjectState projectDefaults;
        const CurrentDocumentState documentDefaults;
        s.mess_defaultsys = settingsDefaults.mess_defaultsys;
        state.current.output_object = documentDefaults.output_object;
        state.project.image_format = projectDefaults.image_format;
        state.project.image_type = projectDefaults.image_type;
        state.current.file_type_on_disk = documentDefaults.file_type_on_disk;
        state.project.current_disk_name = projectDefaults.current_disk_name;
        s.mess_cmd_options = settingsDefaults.mess_cmd_options;
        state.readout_created = false;
        s.editor_tabwidth = settingsDefaults.editor_tabwidth;
        s.asm_extensions = settingsDefaults.asm_extensions;
        s.bin_extensions = settingsDefaults.bin_extensions;
        s.txt_extensions = settingsDefaults.txt_extensions;
    });
}
