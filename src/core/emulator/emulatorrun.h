#pragma once
#include <QString>

// How Run in Emulator gets a component's output going in the emulated
// machine: from the disk by what Disk BASIC is typed for it, or as the
// machine's cartridge.
enum class EmulatorRunKind {
    DiskBinary, // a Disk BASIC machine language file: LOADM, then EXEC
    Basic, // a BASIC program on the disk: RUN
    Cartridge, // a ROM that fits the cartridge slot: it starts by itself
    Os9Module, // an OS-9 module: only the user knows what runs it
    Unknown, // nothing the emulated machine can be told to run
};

// The kind of a component's output, by its output object and its file type
// on the disk. A "copy" is what its file type says; ROMs up to 32k fit a
// cartridge, larger ones are banked boards the slot does not take as a file.
EmulatorRunKind emulatorRunKind(const QString& outputObject, const QString& fileTypeOnDisk);

// What is known of the component to run, and the project's own choices.
struct EmulatorRunInput {
    QString output_object;
    QString file_type_on_disk;
    // The output as the component's record names it, inside the Files folder.
    QString output_filename;
    // The Disk BASIC drive its disk is mounted in, or -1 when its disk is not mounted.
    int drive = -1;
    // The project's load command, "{name}" standing for the file on the disk
    // ("NAME.BIN", with ":1" and so on for a later drive); empty: the command of the kind.
    QString command;
    // Seconds the machine is given to start before the command is typed; empty: the default.
    QString delay;
};

// What the emulator is given for the run.
struct EmulatorRun {
    static constexpr int kDefaultDelaySeconds = 2;

    EmulatorRunKind kind = EmulatorRunKind::Unknown;
    // The output to mount as the cartridge, inside the Files folder; empty: the disks.
    QString cartridge;
    // The text typed into the machine, as one argument ("\n" is Enter), and when;
    // both empty when nothing is typed.
    QString autoboot_command;
    QString autoboot_delay;
    // Why nothing is typed, for the readout; empty when all is well.
    QString note;
};

// The load command of each kind: LOADM"NAME":EXEC, RUN"NAME"; an OS-9 module, a
// cartridge and an unknown output have none.
QString defaultEmulatorRunCommand(EmulatorRunKind kind);

EmulatorRun planEmulatorRun(const EmulatorRunInput& input);

// A delay the emulator takes: whole seconds, 0 to 600.
bool isEmulatorRunDelay(const QString& text);
