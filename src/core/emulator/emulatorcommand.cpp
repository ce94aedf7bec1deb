/*
 * Builds one emulator start in two forms side by side: a line of text to show, and the program
 * with its argument list. Two small lambdas append to both, so the order of the steps is the order
 * of the arguments: system, media, typed text, debugger switches, custom options, then the on/off
 * switches and the effect. Before the custom options go in, they are split into words and lose
 * those that the function writes itself. Nothing is started here, and the settings and input are
 * only read.
 */
#include <core/build/componentoutput.h>
#include <core/emulator/emulatorcommand.h>
#include <core/files/confinedpath.h>
#include <core/settings/settings.h>
#include <core/text/commandwords.h>

#include <algorithm>

QString emulatorProgramName(const QString& programPath, QChar separator)
{
    // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole name. With '\' as
    // separator, "C:\emu\mame.EXE" becomes "mame".
    QString name = programPath.mid(programPath.lastIndexOf(separator) + 1);
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

EmulatorCommand makeEmulatorCommand(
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
    // The quotes are for the shown line alone: the argument list keeps words apart by itself, and
    // quotes in it would become part of the path.
    const auto quotedPath = [&](const QString& path) {
        line += QStringLiteral(" \"") + path + u'"';
        args << path;
    };

    line = emulatorProgramName(settings.mess_backend_pathname, separator);
    word(input.system);
    // An empty cartridge that is set falls through to the disks, and also bars the last output
    // below; an unset one leaves both branches open.
    if (input.mounted && input.cartridge && !input.cartridge->isEmpty()) {
        word(QStringLiteral("-cart"));
        quotedPath(
            input.project_folder + separator + componentOutputPath(*input.cartridge, separator));
    } else if (input.mounted && input.disks_made) {
        // One numbered switch per drive: the emulator rejects a bare -flop.
        int drive = 0;
        for (const QString& image : input.disk_images) {
            word(QStringLiteral("-flop%1").arg(++drive));
            quotedPath(input.project_folder + separator + image);
        }
    } else if (input.mounted && !input.cartridge && !input.last_output.isEmpty()) {
        word(QStringLiteral("-cart"));
        quotedPath(
            input.project_folder + separator + componentOutputPath(input.last_output, separator));
    }
    // The typed text holds Disk BASIC's double quotes: the line shows it in single ones.
    const bool typing = !input.autoboot_command.isEmpty();
    // The delay is written only along with a text to type; a delay on its own is ignored.
    if (typing) {
        word(QStringLiteral("-autoboot_command"));
        line += QStringLiteral(" '") + input.autoboot_command + u'\'';
        args << input.autoboot_command;
        if (!input.autoboot_delay.isEmpty()) {
            word(QStringLiteral("-autoboot_delay"));
            word(input.autoboot_delay);
        }
    }

    if (input.debug) {
        word(QStringLiteral("-debug"));
        word(QStringLiteral("-debugger"));
        word(QStringLiteral("qt"));
        word(QStringLiteral("-console"));
    }

    const struct {
        bool on;
        const char* name;
    } switches[] = {
        {settings.mess_run_in_window, "window"},
        {settings.mess_start_maximized, "maximize"},
        {settings.mess_enforce_aspect_ratio, "keepaspect"},
        {settings.mess_throttle, "throttle"},
    };
    // The first setting that is on wins, so "none" beats every scanline choice. With none on, the
    // pointer stays null and an effect among the custom options survives.
    const char* effect = settings.mess_no_scan ? "none"
        : settings.mess_scan75                 ? "scan75"
        : settings.mess_scan50                 ? "scan50"
        : settings.mess_scan25                 ? "scan25"
                                               : nullptr;

    // The dialog's switches are written after the custom options and win over the same
    // switch there: each option is given once, as the emulator may refuse or misread a repeat.
    QStringList custom = splitCommandWords(settings.mess_cmd_options);
    // Gives "window" for "-Window" and "--window" alike. A word without a dash gives an empty
    // name, which matches no switch, so plain values are kept.
    const auto switchName = [](const QString& w) {
        QString name = w.toLower();
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 2);
        else if (name.startsWith(u'-'))
            name.remove(0, 1);
        else
            return QString();
        return name;
    };
    bool dropped = false;
    // The index moves on only past a word that is kept: after a removal the next word already
    // stands at i.
    for (qsizetype i = 0; i < custom.size();) {
        const QString name = switchName(custom[i]);
        bool written = false;
        for (const auto& s : switches)
            written = written || name == QLatin1String(s.name) ||
                name == QLatin1String("no") + QLatin1String(s.name);
        // The debugger's own switches are given once, by the debug start.
        written = written ||
            (input.debug &&
                (name == QLatin1String("debug") || name == QLatin1String("nodebug") ||
                    name == QLatin1String("console") || name == QLatin1String("noconsole")));
        if (written) {
            custom.removeAt(i);
            dropped = true;
        } else if ((effect && name == QLatin1String("effect")) ||
            (typing && name == QLatin1String("autoboot_command")) ||
            (input.debug && name == QLatin1String("debugger")) ||
            (typing && !input.autoboot_delay.isEmpty() &&
                name == QLatin1String("autoboot_delay"))) {
            // These options take a value, so the word after them goes too; the minimum covers an
            // option that comes last. With scan50 on, "-nowindow -effect scan25 -ext fdc" is cut
            // down to "-ext fdc".
            custom.remove(i, std::min<qsizetype>(2, custom.size() - i));
            dropped = true;
        } else {
            ++i;
        }
    }
    // When nothing was dropped the line shows the options just as they were typed, with their own
    // quotes and spacing; otherwise it is put together again from the remaining words.
    if (!dropped) {
        line += u' ' + settings.mess_cmd_options;
    } else {
        line += u' ';
        for (qsizetype i = 0; i < custom.size(); ++i) {
            const QString& w = custom[i];
            // Splitting took the quotes away, so words that are empty or hold blanks get them back
            // for display.
            const bool quote = w.isEmpty() || w.contains(u' ') || w.contains(u'\t');
            line += (i ? QStringLiteral(" ") : QString()) + (quote ? u'"' + w + u'"' : w);
        }
    }
    args << custom;

    // Both states are spelled out, "-window" or "-nowindow", so an off setting is also passed on
    // rather than left to the emulator's own configuration.
    for (const auto& s : switches)
        word(QStringLiteral("-") + QLatin1String(s.on ? "" : "no") + QLatin1String(s.name));

    if (effect) {
        word(QStringLiteral("-effect"));
        word(QLatin1String(effect));
    }
    return command;
}
