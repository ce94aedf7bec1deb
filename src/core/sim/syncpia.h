#pragma once
#include <core/sim/keyboard.h>
#include <core/sim/processor.h>

#include <cstdint>
#include <limits>

namespace sim {

// The CoCo's first PIA ($FF00-$FF03) as programs use it for time: the video's field sync (60
// times a second) sets the flag of control register B ($FF03), the horizontal sync that of
// control register A ($FF01). A flag whose interrupt is enabled (bit 0 of its control register)
// holds the IRQ line until the program reads the data register beside it ($FF02, $FF00), as
// the machine's handlers do. Port A reads the keyboard's rows for the columns port B drives
// low (see keyboard.h).
class SyncPia final : public IoPort {
public:
    // NTSC timing at 0.89 MHz, as the CoCo 1, 2 and 3 run by default: 262 lines of 57 cycles.
    static constexpr std::uint64_t kCyclesPerLine = 57;
    static constexpr std::uint64_t kCyclesPerField = 262 * kCyclesPerLine;
    static constexpr std::uint64_t kNoEdge = std::numeric_limits<std::uint64_t>::max();
    static_assert(Keyboard::kFieldCycles == kCyclesPerField, "a key is held for whole fields");

    SyncPia(Processor& cpu, Keyboard& keyboard) : m_cpu(cpu), m_keyboard(keyboard) { }

    std::uint8_t read(std::uint16_t address) override;
    void write(std::uint16_t address, std::uint8_t value) override;

    // As Color BASIC leaves the PIA: both data registers selected, both interrupts off, port A
    // all inputs (the rows), port B all outputs (the columns), no flag up.
    void reset();
    // The cycle counter was set back to 0: the syncs are counted from there.
    void countFromZero()
    {
        m_fieldsSeen = 0;
        m_linesSeen = 0;
        update();
    }
    // Brings the IRQ line up to the cycle counter; called before the processor runs on.
    void update();
    // The cycle at which an enabled sync next raises its flag (kNoEdge: none is enabled or
    // its flag is up already), so that a run stops there and the line is raised in time.
    std::uint64_t nextEdge() const;

private:
    bool fieldFlag() const { return m_cpu.cycles() / kCyclesPerField > m_fieldsSeen; }
    bool lineFlag() const { return m_cpu.cycles() / kCyclesPerLine > m_linesSeen; }

    Processor& m_cpu;
    Keyboard& m_keyboard;
    std::uint8_t m_controlA = 0;
    std::uint8_t m_controlB = 0;
    std::uint8_t m_dataB = 0xFF;
    std::uint8_t m_directionA = 0;
    std::uint8_t m_directionB = 0;
    // The syncs counted up to the last read of a data register: a flag is up while the
    // count of syncs since the start is greater.
    std::uint64_t m_fieldsSeen = 0;
    std::uint64_t m_linesSeen = 0;
};

} // namespace sim
