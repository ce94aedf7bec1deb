#pragma once
// The headless disassembler for scripts and checks:
//   zephra --disassemble FILE [--org ADDRESS] [--6309] [--decb] [--trace]
// marks the image as code, rescans it and writes the assembler source to
// standard output; with --trace only what the flow reaches from the start
// (the exec address of a Disk BASIC file, the vectors of a ROM holding them)
// is code. No window system is touched.

#include <QStringList>
#include <QTextStream>

// True when the arguments (the program name first) ask for the headless form.
bool isDisassembleCommand(const QStringList& arguments);

// Runs it: 0 when the source was written, 2 with a message on err when the
// arguments, the file or its contents cannot be used.
int runDisassembleCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// "49152", "$C000" or "0xC000"; false for anything else or past $FFFF.
bool parseAddressArgument(const QString& text, quint32* address);
