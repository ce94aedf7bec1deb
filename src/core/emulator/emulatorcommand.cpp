/*
 * Composes an emulator start in two forms at once: a line to show and a list of arguments to start
 * the process with. Small helpers append each part to both, which keeps the two in the same order.
 * The custom options are the exception, added to the line as typed and to the list as split words.
 */
#include "emulator/emulatorcommand.h"
#include "settings/settings.h"
#include "text/commandwords.h"

QString emulatorProgramName(const QString& programPath, QChar separator)
{
    // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole path.
    QString name = programPath.mid(programPath.lastIndexOf(separator) + 1);
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

EmulatorCommand MakeEmulatorCommand(
    const Settings& settings, const EmulatorLaunchInput& input, QChar separator)
{
    EmulatorCommand command;
    command.program = settings.mess_backend_pathname;
    QString& line = command.line;
    QStringList& args = command.arguments;
    const auto word = [&](const QString& w) {
        line += u' ' + w;
        args << w;
    };
    // The quotes belong to the shown line only; the argument list already keeps a path with blanks
    // in one piece.
    const auto quotedPath = [&](const QString& path) {
        line += QStringLiteral(" \"") + path + u'"';
        args << path;
    };

    line = emulatorProgramName(settings.mess_backend_pathname, separator);
    word(input.system);
    if (input.mounted && input.disks_made) {
        // One numbered switch per drive: the emulator rejects a bare -flop.
        int drive = 0;
        // Two images give -flop1 and -flop2. An empty list mounts nothing, since disks_made has
        // already ruled out the -cart branch.
        for (const QString& image : input.disk_images) {
            word(QStringLiteral("-flop%1").arg(++drive));
            quotedPath(input.project_folder + separator + image);
        }
    } else if (input.mounted && !input.last_output.isEmpty()) {
        word(QStringLiteral("-cart"));
        quotedPath(input.project_folder + separator + QStringLiteral("Files") + separator +
            input.last_output);
    }
    line += u' ' + settings.mess_cmd_options;
    args << splitCommandWords(settings.mess_cmd_options);

    const struct {
        bool on;
        const char* name;
    } switches[] = {
        {settings.mess_run_in_window, "window"},
        {settings.mess_start_maximized, "maximize"},
        {settings.mess_enforce_aspect_ratio, "keepaspect"},
        {settings.mess_throttle, "throttle"},
    };
    // A switch that is off is still written, as in -nowindow, so each of the four is stated either
    // way.
    for (const auto& s : switches)
        word(QStringLiteral("-") + QLatin1String(s.on ? "" : "no") + QLatin1String(s.name));

    // The first setting that is on wins: with scan75 and scan25 both on, the effect is scan75.
    // With none on, no -effect is passed at all.
    const char* effect = settings.mess_no_scan ? "none"
        : settings.mess_scan75                 ? "scan75"
        : settings.mess_scan50                 ? "scan50"
        : settings.mess_scan25                 ? "scan25"
                                               : nullptr;
    if (effect) {
        word(QStringLiteral("-effect"));
        word(QLatin1String(effect));
    }
    return command;
}
