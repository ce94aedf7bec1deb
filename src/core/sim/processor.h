#pragma once
// The simulated 6809 or 6309: every instruction and addressing mode, the
// condition codes, the interrupts and, on the 6309, the native mode with its
// extra registers and traps. Cycle counts come from the one instruction table
// (cpu/instructiontable.h); nothing here repeats them. Memory is one flat
// 64 KB array owned by the caller, read and written directly for speed but for
// the input and output page (an IoPort): reads of the first PIA's four registers
// ($FF00-$FF03) and writes anywhere in $FF00-$FFFF, where the SAM's registers are.
//
// What the behaviour follows, where the sources disagree:
// - The 6809: Motorola's MC6809 data sheet and programming manual for everything they
//   define. Undefined flags are handled one fixed way: H is left as it was by every
//   operation but the 8-bit additions (ADDA/ADDB/ADCA/ADCB); DAA clears V.
// - TFR and EXG between registers of different sizes, which neither manufacturer defines:
//   as MAME 0.251's cycle-exact MC6809E and HD6309 cores do (measured with
//   tests/mameref): 6809 A/B into 16 bits gives $FF in the high byte, CC/DP the byte in
//   both halves, 16 into 8 bits the low byte, EXG writing its second register first;
//   6309 any 8-bit register into 16 bits both halves, 16 into 8 bits the high byte for
//   A, DP and E and the low byte for B, CC and F.
// - The 6309's own instructions: Hitachi's HD63B09E data and the 6309 book's tables
//   (cycles in cpu/instructiontable.cpp, with MAME's differing counts noted there). ADDR
//   and ADCR leave H, as MAME and the book have it. Where MAME 0.251 differs from Hitachi's
//   flag tables (as the 6309 book reproduces them), the tables win, as hardware was built to
//   them: INCD/DECD/INCW/DECW leave C as INC does (MAME sets it from the addition), ROLD/ROLW
//   set V as ROLA does (MAME clears it), LDMD leaves CC (MAME sets N, Z and V from its
//   operand), and DIVD/DIVQ set V whenever the quotient does not fit (MAME misses the signed
//   overflow, 128 to 255, and changes the registers on a range overflow); see divide().
//   tests/mameref/programs/divide-6309.asm holds the cases where both agree.

#include <cpu/instructiontable.h>

#include <array>
#include <cstdint>

namespace sim {

struct Registers {
    std::uint8_t a = 0, b = 0, e = 0, f = 0;
    std::uint16_t x = 0, y = 0, u = 0, s = 0, pc = 0, v = 0;
    std::uint8_t dp = 0;
    std::uint8_t cc = 0x50; // I and F set, as after a reset
    std::uint8_t md = 0; // 6309 mode register: bit 0 native, bit 1 FIRQ as IRQ; 6, 7 trap causes

    std::uint16_t d() const { return std::uint16_t(a << 8 | b); }
    void setD(std::uint16_t value)
    {
        a = std::uint8_t(value >> 8);
        b = std::uint8_t(value);
    }
    std::uint16_t w() const { return std::uint16_t(e << 8 | f); }
    void setW(std::uint16_t value)
    {
        e = std::uint8_t(value >> 8);
        f = std::uint8_t(value);
    }
    std::uint32_t q() const { return std::uint32_t(d()) << 16 | w(); }
    void setQ(std::uint32_t value)
    {
        setD(std::uint16_t(value >> 16));
        setW(std::uint16_t(value));
    }
};

namespace Flag {
enum : std::uint8_t {
    C = 0x01,
    V = 0x02,
    Z = 0x04,
    N = 0x08,
    I = 0x10,
    H = 0x20,
    F = 0x40,
    E = 0x80
};
}

namespace Mode {
enum : std::uint8_t { Native = 0x01, FirqAsIrq = 0x02, IllegalTrap = 0x40, DivideTrap = 0x80 };
}

// Registers of the machine around the processor that are not memory: what a read gives and
// what a write does is theirs.
class IoPort {
public:
    virtual ~IoPort() = default;
    virtual std::uint8_t read(std::uint16_t address) = 0;
    virtual void write(std::uint16_t address, std::uint8_t value) = 0;
};

class Processor {
public:
    // Why run() or step() came back.
    enum class Exit : std::uint8_t {
        None, // internal: the instruction ran
        CycleLimit, // the cycle counter reached the limit
        Watch, // the next instruction's address is flagged in the watch map
        Swi, // PC is at an SWI, which was not executed
        IllegalOpcode, // a 6809 met a byte that is no instruction; PC is at it
        Trapped, // a 6309 trap (illegal opcode, division by zero) was taken
    };

    Processor(std::uint8_t* memory, cpu::Cpu kind);

    cpu::Cpu kind() const { return m_kind; }
    Registers& registers() { return r; }
    const Registers& registers() const { return r; }
    // The 6309 in native mode (MD bit 0): native cycle counts and E, F pushed
    // with the entire state.
    bool native() const { return m_kind == cpu::Cpu::H6309 && (r.md & Mode::Native); }
    void setMode(std::uint8_t md);

    std::uint64_t cycles() const { return m_cycles; }
    void setCycles(std::uint64_t cycles) { m_cycles = cycles; }

    // Registers as after a reset: DP 0, I and F set, emulation mode, PC from $FFFE.
    void reset();

    // Reads of $FF00-$FF03 and writes of $FF00-$FFFF go to the port as well (nullptr: plain
    // memory); a write is stored in memory too.
    void setIoPort(IoPort* port) { m_io = port; }

    // Interrupt request lines; NMI is an edge, IRQ and FIRQ are levels.
    void setIrq(bool active) { m_irq = active; }
    void setFirq(bool active) { m_firq = active; }
    void nmi() { m_nmi = true; }
    bool waiting() const { return m_waitState != Wait::None; }

    // Runs until the cycle counter reaches `limit`, the address of the next
    // instruction has a non-zero byte in `watch` (64 KB, may be null) or an
    // instruction stops the run. With `skipFirstWatch` the first instruction
    // runs even when its address is watched.
    Exit run(std::uint64_t limit, const std::uint8_t* watch, bool skipFirstWatch = false);
    // One instruction (or an interrupt entry), watch map ignored.
    Exit step();
    // Ends the run going on at `limit` at the latest: the machine around the processor says
    // so when something it must do (an interrupt) comes sooner than the run was to end.
    void shortenRun(std::uint64_t limit)
    {
        if (limit < m_runLimit)
            m_runLimit = limit;
    }

private:
    enum class Wait : std::uint8_t { None, Cwai, Sync };

    Exit execute();
    bool serviceInterrupts();
    Exit page0(std::uint8_t op);
    Exit page10(std::uint8_t op);
    Exit page11(std::uint8_t op);
    Exit illegal(int length);
    Exit trap(std::uint8_t cause);
    void buildCycleTables();

    std::uint8_t fetch8() { return m_memory[r.pc++]; }
    std::uint16_t fetch16()
    {
        const std::uint16_t value =
            std::uint16_t(m_memory[r.pc] << 8 | m_memory[std::uint16_t(r.pc + 1)]);
        r.pc += 2;
        return value;
    }
    // The input and output registers at $FF00-$FF03 answer for themselves, and the whole page
    // takes writes (the SAM's set/clear pairs are in it); each test is one compare, so that
    // plain memory costs what it did.
    static bool inIoPage(std::uint16_t address) { return (address & 0xFFFC) == 0xFF00; }
    static bool inWritePage(std::uint16_t address) { return address >= 0xFF00; }
    std::uint8_t read8(std::uint16_t address) const
    {
        if (inIoPage(address) && m_io) [[unlikely]]
            return m_io->read(address);
        return m_memory[address];
    }
    std::uint16_t read16(std::uint16_t address) const
    {
        if ((inIoPage(address) || address == 0xFEFF) && m_io) [[unlikely]]
            return std::uint16_t(read8(address) << 8 | read8(std::uint16_t(address + 1)));
        return std::uint16_t(m_memory[address] << 8 | m_memory[std::uint16_t(address + 1)]);
    }
    void write8(std::uint16_t address, std::uint8_t value)
    {
        if (inWritePage(address) && m_io) [[unlikely]]
            m_io->write(address, value);
        m_memory[address] = value;
    }
    void write16(std::uint16_t address, std::uint16_t value)
    {
        write8(address, std::uint8_t(value >> 8));
        write8(std::uint16_t(address + 1), std::uint8_t(value));
    }
    void push8(std::uint16_t& sp, std::uint8_t value) { m_memory[--sp] = value; }
    void push16(std::uint16_t& sp, std::uint16_t value)
    {
        m_memory[--sp] = std::uint8_t(value);
        m_memory[--sp] = std::uint8_t(value >> 8);
    }
    std::uint8_t pull8(std::uint16_t& sp) { return m_memory[sp++]; }
    std::uint16_t pull16(std::uint16_t& sp)
    {
        const std::uint16_t high = m_memory[sp++];
        return std::uint16_t(high << 8 | m_memory[sp++]);
    }

    std::uint16_t direct() { return std::uint16_t(r.dp << 8 | fetch8()); }
    std::uint16_t indexed();
    // Effective address of mode bits 1 direct, 2 indexed, 3 extended.
    std::uint16_t address(int mode);
    std::uint8_t operand8(int mode) { return mode == 0 ? fetch8() : read8(address(mode)); }
    std::uint16_t operand16(int mode) { return mode == 0 ? fetch16() : read16(address(mode)); }
    std::uint32_t operand32(int mode);
    std::uint16_t wAddress(std::uint8_t postByte);

    // The helpers below serve 8-bit (A B E F, memory bytes) and 16-bit (D W X
    // Y U S, memory words) operands alike: T is std::uint8_t or std::uint16_t.
    template <class T> T operand(int mode);
    template <class T> void write(std::uint16_t address, T value);
    template <class T> T load(int mode);
    template <class T> void store(T value, int mode);
    template <class T> bool accumulate(int low, T& acc, T value);
    template <class T> bool combine(int op, T d, T s, T& result);

    bool condition(int code) const;
    void pushEntire(); // E already set as wanted
    void pullEntire();
    void pushList(std::uint16_t& sp, std::uint16_t& other, std::uint8_t mask);
    void pullList(std::uint16_t& sp, std::uint16_t& other, std::uint8_t mask);
    std::uint16_t pairRead(int code) const;
    void pairWrite(int code, std::uint16_t value);
    // What TFR or EXG puts into the register `target` from `source` when their sizes differ.
    std::uint16_t transferred(int source, int target) const;
    void registerOp(int op, std::uint8_t postByte);
    bool enterInterrupt(std::uint8_t masks, std::uint16_t vector);
    int carry() const { return (r.cc & Flag::C) ? 1 : 0; }
    template <class T> void setNz(T value);
    template <class T> void setNzClearV(T value);
    void setNzClearVQ();
    template <class T> T add(T a, T b, int carry);
    template <class T> T sub(T a, T b, int borrow);
    // The read-modify-write column: the 0x0_/4_/5_/6_/7_ operations and the 6309's D and W ones.
    template <class T> T modify(int low, T value);
    template <class T> Exit divide(T divisor);

    std::uint8_t* m_memory;
    IoPort* m_io = nullptr;
    cpu::Cpu m_kind;
    Registers r;
    std::uint64_t m_cycles = 0;
    std::uint64_t m_runLimit = 0;
    bool m_irq = false, m_firq = false, m_nmi = false;
    Wait m_waitState = Wait::None;

    // Base cycles by page and opcode for emulation and native mode; 0 marks
    // a byte that is no instruction on this processor.
    std::array<std::array<std::array<std::uint8_t, 256>, 3>, 2> m_cycleTables{};
    std::array<std::array<std::uint8_t, 256>, 2> m_indexCycleTables{};
    const std::array<std::array<std::uint8_t, 256>, 3>* m_base = nullptr;
    const std::array<std::uint8_t, 256>* m_indexCycles = nullptr;
};

} // namespace sim
