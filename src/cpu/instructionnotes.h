#pragma once
// What an instruction does and which condition codes it changes, for help
// texts beside the instruction table's modes, opcodes and cycles.

#include <string>
#include <string_view>

namespace cpu {

struct InstructionNote {
    std::string meaning; // one line
    // The condition codes it changes (E F H I N Z V C); "-" for none, empty
    // when not known.
    std::string flags;
};

// The note of a mnemonic (any case); empty meaning when none is known.
InstructionNote instructionNote(std::string_view mnemonic);

} // namespace cpu
