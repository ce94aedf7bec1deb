#pragma once
// Reading program files into a disassembly, with the message a user sees
// when a file cannot be read or is not what it should be.

#include "disasm/disassembly.h"

#include <QString>

// One data row per byte of the file from $C000, its first byte an entry
// point. On failure the disassembly is unchanged and message names the file
// and what went wrong.
bool importRawFile(const QString& path, Disassembly& into, QString* message);

// Each record of a Disk BASIC binary file at its load address, with the code
// from the exec address to the end of its run of bytes marked and the exec
// address kept as an entry point. A file not in that format is refused.
bool importDecbFile(const QString& path, Disassembly& into, QString* message);

// Reads a whole file, or says why it cannot.
bool readWholeFile(const QString& path, QByteArray* bytes, QString* message);

// Writes the source a disassembly was exported as through the safe save (a
// failure leaves a file already there as it was). On failure the message
// names the file and the reason.
bool writeExportedSource(const QString& path, const QString& source, QString* message);
