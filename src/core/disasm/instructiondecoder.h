#pragma once
// Decoding one 6809/6309 instruction from the shared instruction table, and
// writing its operand the way common 6809 assemblers read it back into the
// same bytes.

#include <cpu/instructiontable.h>

#include <QString>

#include <array>
#include <functional>

struct DecodedInstruction {
    enum class Target { None, Branch, Jump, PcRelative };

    const cpu::Instruction* instruction = nullptr; // nullptr: the bytes are no instruction
    int length = 0;
    quint16 address = 0;
    std::array<quint8, 5> bytes{};
    Target targetKind = Target::None;
    quint16 target = 0; // the branch, jump or PC-relative address
    // A branch or PC-relative target as an assembler must be given it: the
    // end of the instruction plus the offset, below 0 or above $FFFF where an
    // 8-bit offset reaches round the end of the address space (a 16-bit one
    // wraps round by itself).
    qint32 targetValue = 0;

    bool isValid() const { return instruction != nullptr; }
};

// Decodes the instruction at the start of bytes (available bytes in all).
// Forms an assembler could not give back byte for byte (a five-bit zero
// offset, a PC-relative post-byte with register bits set, the second code of
// the zero register, an empty register list, a 6809 transfer between an 8-bit
// and a 16-bit register) count as no instruction, so
// that they stay data and the source reassembles into the same image.
DecodedInstruction decodeInstruction(
    const quint8* bytes, qsizetype available, quint16 address, cpu::Cpu cpu);

// The label of an address, or an empty text where it has none.
using LabelLookup = std::function<QString(quint16 address)>;

// The operand text: "#$12", "<$40", ">$0012", "LC000", "<5,x", "[$FFFE]",
// "a,b", "cc,a,b,pc", "a,1,2,<$40", "#$12,,x", "x+,y+". Branch, jump and
// PC-relative targets use their label where labelAt gives one; other
// addresses (extended operands, "[$A000]") the name nameAt gives them.
QString operandText(const DecodedInstruction& decoded, const LabelLookup& labelAt = {},
    const LabelLookup& nameAt = {});

// The opcode text: the lower-case mnemonic.
QString mnemonicText(const DecodedInstruction& decoded);
