#pragma once
// The simulated Color Computer: 64 KB of RAM, the 6809 or 6309, the 32 x 16
// text screen at $0400 and, in place of the Color BASIC ROM, a short list of
// its well-known entry points carried out by the simulator itself (see
// romroutines.h). A call into any other ROM address stops the run with a
// message naming it. Runs are bounded by cycles, so a caller can run in
// slices and stay responsive.

#include <core/sim/keyboard.h>
#include <core/sim/machineports.h>
#include <core/sim/processor.h>
#include <core/sim/sam.h>
#include <core/sim/syncpia.h>
#include <core/sim/videoframe.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace sim {

enum class StopReason {
    None, // still running: the slice ended
    Returned, // the program returned to its caller (BASIC)
    Swi, // an SWI was reached
    CycleLimit, // the run's cycle limit was reached
    Breakpoint, // a breakpoint or the Run to Cursor / Step Over target was reached
    RomCall, // a call into a ROM routine the simulator does not provide
    IllegalOpcode, // a byte that is no instruction
    Trap, // a 6309 trap with no handler of the program's own
};

struct Stop {
    StopReason reason = StopReason::None;
    QString message; // what a user reads: "returned to BASIC", "SWI at $0E12" ...
};

class Machine {
public:
    // The stack a run starts with, below BASIC's variables, and the return
    // address pushed for the program: BASIC's command loop.
    static constexpr std::uint16_t kStackTop = 0x7F00;
    static constexpr std::uint16_t kReturnAddress = 0xAC73;
    static constexpr std::uint16_t kScreen = 0x0400;
    static constexpr std::uint16_t kCursor = 0x0088; // BASIC's cursor address

    explicit Machine(cpu::Cpu kind = cpu::Cpu::M6809);

    Processor& processor() { return *m_cpu; }
    const Processor& processor() const { return *m_cpu; }
    Registers& registers() { return m_cpu->registers(); }
    std::uint8_t* memory() { return m_memory.data(); }
    const std::uint8_t* memory() const { return m_memory.data(); }
    std::uint64_t cycles() const { return m_cpu->cycles(); }
    void resetCycles();

    // Memory as BASIC leaves it: zero RAM, a blank screen with the cursor at
    // its top, the ROM's vector table at $A000 and the interrupt vectors.
    void powerOn();
    // Writes bytes into memory; bytes put into the ROM area ($8000 up) make
    // that area the program's own, so the run no longer stops there.
    void load(std::uint16_t address, const QByteArray& bytes);
    // Sets up a call of the program at `exec` as BASIC's EXEC makes it:
    // the stack at kStackTop with kReturnAddress on it.
    void prepareCall(std::uint16_t exec);

    // Runs until a stop or until the cycle counter reaches `untilCycle`
    // (then StopReason::None).
    Stop run(std::uint64_t untilCycle);
    // One instruction; a ROM routine counts as one.
    Stop step();
    // Runs until the instruction after the one at PC, when that one is a
    // subroutine call, else steps.
    Stop stepOver(std::uint64_t untilCycle);
    // Runs until PC reaches `address`.
    Stop runTo(std::uint16_t address, std::uint64_t untilCycle);

    void setBreakpoint(std::uint16_t address, bool on);
    bool hasBreakpoint(std::uint16_t address) const { return m_watch[address] & kBreakpoint; }
    void clearBreakpoints();

    // Keys typed, in order: each goes to the keyboard poll or down in the keyboard matrix,
    // whichever the program asks first (see keyboard.h).
    void typeKeys(const QByteArray& keys);

    // What the VDG shows: the mode and where in memory (the SAM's registers and $FF22).
    VideoMode videoMode() const
    {
        return sim::videoMode(m_sam.mode(), m_sam.displayStart(), m_memory[0xFF22]);
    }
    // The text screen as 16 lines of 32 characters from the display start (see textscreen.h).
    QString screenText() const;

    bool isRomAddress(std::uint16_t address) const { return m_watch[address] & kUnloadedRom; }

private:
    friend class RomRoutines;
    enum : std::uint8_t {
        kBreakpoint = 0x01,
        kRoutine = 0x02,
        kUnloadedRom = 0x04,
        kTarget = 0x08
    };

    Stop resume(std::uint64_t untilCycle, bool fromBreakpoint);
    // What to do at a watched PC; nullopt-like: reason None means go on.
    Stop atWatch(bool& handled);
    Stop trapStop();
    void setTarget(std::uint16_t address, bool on);

    std::unique_ptr<std::array<std::uint8_t, 0x10000>> m_memoryStore;
    std::array<std::uint8_t, 0x10000>& m_memory;
    std::unique_ptr<std::array<std::uint8_t, 0x10000>> m_watchStore;
    std::array<std::uint8_t, 0x10000>& m_watch;
    std::unique_ptr<Processor> m_cpu;
    Keyboard m_keyboard;
    Sam m_sam;
    std::unique_ptr<SyncPia> m_pia; // the 60 Hz field sync, the line sync and the keyboard
    std::unique_ptr<MachinePorts> m_ports;
    // Step Over / Run to Cursor: stop at the target only with the stack no
    // deeper than when it was set, so a recursive call does not end it early.
    int m_target = -1;
    std::uint16_t m_targetStack = 0;
};

QString hex4(std::uint16_t value);

} // namespace sim
