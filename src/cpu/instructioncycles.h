#pragma once
// The cycles one encoded instruction takes, from the instruction table's base
// counts and what its post-byte adds: the indexed form, the registers pushed
// or pulled. Shared by the assembler's listing and the editor's cycle sum.

#include <cpu/instructiontable.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace cpu {

struct CycleCount {
    int minimum = 0;
    // More than the minimum where the count depends on the run: a long
    // conditional branch taken, RTI pulling the entire state.
    int maximum = 0;
    // TFM takes three more cycles for every byte it moves.
    bool perByteMoved = false;
};

// The cycles of the instruction at the start of `bytes` on that processor
// (the 6309 in native mode), or nothing when the bytes are no complete
// instruction there.
std::optional<CycleCount> instructionCycles(const std::uint8_t* bytes, std::size_t size, Cpu cpu);

// "5", "5/6" for a minimum and maximum, "6+3n" for TFM.
std::string cycleText(const CycleCount& count);

} // namespace cpu
