#pragma once
#include <QByteArray>
#include <optional>

// How many floppy drives the emulated machine has, read from what the
// emulator prints for "SYSTEM -listmedia": one table line per medium, the
// floppies named "(flop1)", "(flop2)" ... MAME stops at once on a "-flopN"
// the machine lacks, so disks past its drives must stay off the command
// line. None when the text is no such table (another emulator, an error).
std::optional<int> floppyDriveCount(const QByteArray& listMediaOutput);
