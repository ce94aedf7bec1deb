#pragma once
// The one 6809/6309 instruction table: the disassembler decodes from it, the
// bundled assembler encodes from it and a simulator takes its cycle counts
// from it. Plain C++ with no Qt types, so that any tool can link it cheaply.

#include <cstdint>
#include <span>
#include <string_view>

namespace cpu {

enum class Cpu : std::uint8_t { M6809, H6309 };

enum class AddressingMode : std::uint8_t {
    Inherent,
    Immediate8,
    Immediate16,
    Immediate32,
    Direct,
    Extended,
    Indexed,
    Relative8,
    Relative16,
    RegisterPair, // post-byte: source register code << 4 | destination register code
    RegisterList, // post-byte: PSH/PUL register mask
    BitDirect, // post-byte (register << 6 | bit << 3 | bit), then a direct address
    MemoryImmediateDirect, // immediate byte, then a direct address
    MemoryImmediateIndexed, // immediate byte, then an indexed post-byte and its offset
    MemoryImmediateExtended, // immediate byte, then a 16-bit address
    TransferIncrementBoth, // TFM r+,r+
    TransferDecrementBoth, // TFM r-,r-
    TransferIncrementSource, // TFM r+,r
    TransferIncrementDestination, // TFM r,r+
};

struct Instruction {
    std::string_view mnemonic; // lower case
    AddressingMode mode;
    std::uint8_t page; // 0, 0x10 or 0x11: the prefix byte before the opcode
    std::uint8_t opcode;
    // Published base cycle counts; the extras of an indexed post-byte, of the
    // registers pushed or pulled, of a taken long branch and of the bytes TFM
    // moves come on top. For a 6309-only row the first count is the 6309's in
    // 6809 emulation mode.
    std::uint8_t cycles6809;
    std::uint8_t cycles6309;
    bool only6309;
    // A second spelling of an opcode (lsl for asl, bhs for bcc ...): accepted by
    // the encoder, never produced by the decoder.
    bool alias;
};

// Every row, in page and opcode order (an alias right after its main spelling).
std::span<const Instruction> instructionTable();

// The row that decodes (page, opcode) on the given processor, or nullptr when
// that byte is no instruction there. Never returns an alias.
const Instruction* findOpcode(std::uint8_t page, std::uint8_t opcode, Cpu cpu = Cpu::H6309);

// Every row of a mnemonic (any case), one per addressing mode, aliases
// included; empty when the mnemonic is unknown.
std::span<const Instruction* const> findMnemonic(std::string_view mnemonic);

// The row of a mnemonic (any case) in one addressing mode, or nullptr.
const Instruction* findInstruction(std::string_view mnemonic, AddressingMode mode);

// Bytes of prefix and opcode (1 or 2).
inline int opcodeLength(const Instruction& row)
{
    return row.page == 0 ? 1 : 2;
}

// Bytes that follow the opcode in this mode, not counting what an indexed
// post-byte adds (see indexedmodes.h).
int operandLength(AddressingMode mode);

} // namespace cpu
