#pragma once
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

struct Settings;

// What goes into one emulator command line besides the settings.
struct EmulatorLaunchInput {
    QString system;
    bool mounted = false;
    // Results of the last build of this run: whether it made the disks, and
    // the output file it assembled last.
    bool disks_made = false;
    QString last_output;
    // The disk image file of every entry of the virtual disk names list, in
    // list order, relative to the project folder ("Disks\disk1.dsk").
    QStringList disk_images;
    QString project_folder;
    // Run in Emulator decides the cartridge itself: a file inside the Files
    // folder to mount instead of the disks, or empty for the disks alone (never
    // the last output). Unset: the last output when no disks were made.
    std::optional<QString> cartridge;
    // Text the emulator types into the machine once it has started (one
    // argument, "\n" is Enter), after the delay in seconds; empty: none.
    QString autoboot_command;
    QString autoboot_delay;
    // Started under MAME's debugger with its Lua console on standard input
    // and output (the Qt debugger: MAME's "none" does not hold a stopped CPU).
    bool debug = false;
};

// The command line as it is shown, and the program and arguments it is
// started with: the first word names the program, the rest are its
// arguments. The arguments are made from the same parts as the line, so a
// path with blanks is one argument and nothing in a name can add another.
struct EmulatorCommand {
    QString line;
    QString program;
    QStringList arguments;
};

// The emulator's command line: its bare program name and the system; when
// mounted, each disk as "-flop1", "-flop2" ... with its image path quoted
// after a build that made disks, otherwise "-cart" with the last output in
// the project's Files folder; the custom options; the window, maximize,
// aspect and throttle switches ("-no" when off); the display effect of the
// first scanline choice that is on. The text to type and its delay follow
// the media; like the switches, they win over the same options among the
// custom ones.
EmulatorCommand makeEmulatorCommand(const Settings& settings, const EmulatorLaunchInput& input,
    QChar separator = QDir::separator());

// The bare program name that begins the command line: the file name of the
// emulator program without its folder and without ".exe".
QString emulatorProgramName(const QString& programPath, QChar separator = QDir::separator());
