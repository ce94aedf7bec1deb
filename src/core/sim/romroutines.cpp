#include <core/sim/romroutines.h>

#include <core/sim/machine.h>
#include <core/sim/textscreen.h>

#include <array>
#include <string>

namespace sim {

namespace {

constexpr std::uint16_t kPolcat = 0xA1C1;
constexpr std::uint16_t kChrout = 0xA282;
constexpr std::uint16_t kClearScreen = 0xA928;
constexpr std::uint16_t kPrintText = 0xB99C;
constexpr std::uint16_t kPrintNumber = 0xBDCC;

constexpr std::array<RomRoutine, 5> kRoutines = {{
    {kPolcat, "POLCAT", "keyboard poll (JSR [$A000]): A = the next key, Z set when none"},
    {kChrout, "CHROUT", "character output (JSR [$A002]): A to the screen at the cursor"},
    {kClearScreen, "CLS", "clear the screen to blanks, cursor to its top"},
    {kPrintText, "STROUT", "print the text at X+1 up to a zero byte"},
    {kPrintNumber, "LINPRT", "print D as an unsigned decimal number"},
}};

// The ROM's vector table at $A000: poll, character out, cassette on, block
// in, block out, joystick, write leader. Only the first two are provided;
// the others lead into the ROM and stop the run there.
constexpr std::array<std::uint16_t, 7> kVectorTable = {
    kPolcat, kChrout, 0xA7D1, 0xA70B, 0xA7F4, 0xA9DE, 0xA7D8};

void returnFromRoutine(Machine& machine)
{
    Registers& r = machine.registers();
    const std::uint8_t* m = machine.memory();
    r.pc = std::uint16_t(m[r.s] << 8 | m[std::uint16_t(r.s + 1)]);
    r.s += 2;
    // As long as the RTS that ends the real routine.
    machine.processor().setCycles(machine.cycles() + 5);
}

std::uint16_t cursor(const Machine& machine)
{
    const std::uint8_t* m = machine.memory();
    const std::uint16_t at = std::uint16_t(m[Machine::kCursor] << 8 | m[Machine::kCursor + 1]);
    return at < Machine::kScreen || at >= Machine::kScreen + 512 ? Machine::kScreen : at;
}

void setCursor(Machine& machine, std::uint16_t at)
{
    machine.memory()[Machine::kCursor] = std::uint8_t(at >> 8);
    machine.memory()[Machine::kCursor + 1] = std::uint8_t(at);
}

} // namespace

std::span<const RomRoutine> RomRoutines::all()
{
    return kRoutines;
}

const RomRoutine* RomRoutines::find(std::uint16_t address)
{
    for (const RomRoutine& routine : kRoutines)
        if (routine.address == address)
            return &routine;
    return nullptr;
}

void RomRoutines::layVectors(Machine& machine)
{
    std::uint8_t* m = machine.memory();
    for (size_t i = 0; i < kVectorTable.size(); ++i) {
        m[0xA000 + 2 * i] = std::uint8_t(kVectorTable[i] >> 8);
        m[0xA001 + 2 * i] = std::uint8_t(kVectorTable[i]);
    }
    // The processor's vectors lead to BASIC's RAM jump table at $0100
    // (SWI3, SWI2, FIRQ, IRQ, SWI, NMI), whose entries return at once until
    // a program sets its own; the 6309 trap and reset lead into the ROM.
    const std::array<std::uint16_t, 8> vectors = {
        0xA000, 0x0100, 0x0103, 0x010F, 0x010C, 0x0106, 0x0109, 0xA027};
    for (size_t i = 0; i < vectors.size(); ++i) {
        m[0xFFF0 + 2 * i] = std::uint8_t(vectors[i] >> 8);
        m[0xFFF1 + 2 * i] = std::uint8_t(vectors[i]);
    }
    for (std::uint16_t entry = 0x0100; entry < 0x0112; entry += 3) {
        m[entry] = 0x3B; // rti
        m[entry + 1] = 0x12;
        m[entry + 2] = 0x12;
    }
}

void RomRoutines::putCharacter(Machine& machine, std::uint8_t character)
{
    std::uint8_t* m = machine.memory();
    std::uint16_t at = cursor(machine);
    constexpr std::uint16_t end = Machine::kScreen + 512;
    if (character == 0x0D) {
        at = std::uint16_t(((at - Machine::kScreen) / 32 + 1) * 32 + Machine::kScreen);
    } else if (character == 0x08) {
        if (at > Machine::kScreen) {
            --at;
            m[at] = 0x60;
        }
    } else if (character >= 0x20) {
        m[at++] = screenCodeOfAscii(character);
    }
    if (at >= end) {
        // Scroll up one line, as BASIC does at the bottom of the screen.
        for (std::uint16_t i = Machine::kScreen; i < end - 32; ++i)
            m[i] = m[i + 32];
        for (std::uint16_t i = end - 32; i < end; ++i)
            m[i] = 0x60;
        at = end - 32;
    }
    setCursor(machine, at);
}

void RomRoutines::call(Machine& machine, const RomRoutine& routine)
{
    Registers& r = machine.registers();
    std::uint8_t* m = machine.memory();
    switch (routine.address) {
    case kPolcat: {
        const std::uint8_t key = machine.m_keyboard.takeKey();
        r.a = key;
        r.cc = std::uint8_t((r.cc & ~Flag::Z) | (key == 0 ? Flag::Z : 0));
        break;
    }
    case kChrout: putCharacter(machine, r.a); break;
    case kClearScreen:
        for (int i = 0; i < 512; ++i)
            m[Machine::kScreen + i] = 0x60;
        setCursor(machine, Machine::kScreen);
        break;
    case kPrintText: {
        std::uint16_t at = std::uint16_t(r.x + 1);
        // A text without its zero byte ends at the end of memory.
        while (m[at] != 0 && at != 0) {
            putCharacter(machine, m[at]);
            ++at;
        }
        r.x = std::uint16_t(at - 1);
        break;
    }
    case kPrintNumber: {
        for (const char c : std::to_string(r.d()))
            putCharacter(machine, std::uint8_t(c));
        break;
    }
    default: break;
    }
    returnFromRoutine(machine);
}

} // namespace sim
