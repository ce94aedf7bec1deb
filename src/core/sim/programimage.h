#pragma once
// A build's output as the simulator loads it: the bytes at their addresses and
// the exec address. Reads the Disk BASIC multi-origin binary (LOADM format),
// Motorola S-records and raw or ROM images placed at a given address.

#include <core/disasm/disassembly.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

constexpr quint16 kRomAddress = 0xC000;

struct ProgramImage {
    QList<ImageSegment> segments; // in file order; a later one overwrites an earlier one
    std::optional<quint16> exec;
};

namespace ProgramImageFormat {
enum class Kind { DiskBasic, SRecord, Raw, Rom, Os9Module };
}

// Reads `file` of the given kind; raw images are placed at `loadAddress` and
// start there. Nothing, with what is wrong in whatIsWrong (lower case, no full
// stop), when the file is damaged or does not fit into 64 KB.
std::optional<ProgramImage> readProgramImage(const QByteArray& file, ProgramImageFormat::Kind kind,
    quint16 loadAddress, QString* whatIsWrong);

// The kind of a component's output object entry: "S-Record", the ROMs
// ("4k ROM" ...), "contiguous" (raw), "OS-9 Module"; the one- and
// multi-origin binaries are Disk BASIC files. Raw and ROM images have no load
// address of their own: a ROM goes to the cartridge area at kRomAddress.
ProgramImageFormat::Kind programImageKind(const QString& outputObject);
