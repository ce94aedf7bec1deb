#pragma once
#include <core/navigator/symbolindex.h>

#include <QString>

// The help shown when the mouse rests on a mnemonic: what it does, the
// condition codes it changes and each addressing mode with its opcode bytes
// and cycles (with the 6309's native-mode count for a 6309 target). Empty
// for a word that is no mnemonic of the processor.
QString instructionHelp(const QByteArray& mnemonic, bool cpu6309);

// The same for the word at `column` of a source line, only where the
// assembler reads an instruction: a mnemonic's name in a comment or an
// operand gets none.
QString instructionHelpAt(const QByteArray& line, int column, bool cpu6309);

// The help for a symbol: where it is defined, that line, and its value after a build.
QString symbolHelp(const SymbolIndex& index, const QByteArray& key, const QString& preferredFile);
