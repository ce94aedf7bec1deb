#pragma once
// The Color BASIC ROM entry points the simulator carries out itself, so that
// programs calling them run without the ROM. Each behaves as the ROM routine
// does for the registers and memory a program relies on, then returns as its
// RTS would. The README lists them.

#include <cstdint>
#include <span>
#include <string_view>

namespace sim {

class Machine;

struct RomRoutine {
    std::uint16_t address;
    std::string_view name;
    std::string_view what;
};

class RomRoutines {
public:
    // Every provided routine.
    static std::span<const RomRoutine> all();
    // The routine at `address`, or nullptr.
    static const RomRoutine* find(std::uint16_t address);
    // Carries out the routine at PC and returns to its caller.
    static void call(Machine& machine, const RomRoutine& routine);
    // Writes the ROM's vector table at $A000 and the interrupt vectors.
    static void layVectors(Machine& machine);
    // Puts one character on the screen at BASIC's cursor, as CHROUT does.
    static void putCharacter(Machine& machine, std::uint8_t character);
};

} // namespace sim
