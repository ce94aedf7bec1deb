#pragma once
// Reading program files into a disassembly, with the message a user sees
// when a file cannot be read or is not what it should be.

#include <core/disasm/decbfile.h>
#include <core/disasm/disassembly.h>

#include <QString>

// One data row per byte of the file from origin, its first byte an entry
// point. On failure the disassembly is unchanged and message names the file
// and what went wrong.
bool importRawFile(const QString& path, Disassembly& into, QString* message,
    quint32 origin = Disassembly::kRawOrigin);

// Each record of a Disk BASIC binary file at its load address, the exec
// address an entry point, traced from there. A file not in that format is
// refused.
bool importDecbFile(const QString& path, Disassembly& into, QString* message);

// The same for bytes already read.
void placeRawImage(const QByteArray& bytes, quint32 origin, Disassembly& into);
void placeDecbImage(const DecbImage& image, Disassembly& into);

// The sizes of the CoCo's ROMs and cartridges: 2, 4, 8 and 16 KB.
bool hasRomSize(qsizetype bytes);

// Reads a whole file, or says why it cannot.
bool readWholeFile(const QString& path, QByteArray* bytes, QString* message);

// Writes the source a disassembly was exported as through the safe save (a
// failure leaves a file already there as it was). On failure the message
// names the file and the reason.
bool writeExportedSource(const QString& path, const QString& source, QString* message);
