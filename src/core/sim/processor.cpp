#include <core/sim/processor.h>

#include <cpu/indexedmodes.h>

#include <type_traits>

namespace sim {

using namespace Flag;

// The memory belongs to the caller and must outlive the processor. The tables depend on the
// processor kind, which is fixed from here on.
Processor::Processor(std::uint8_t* memory, cpu::Cpu kind) : m_memory(memory), m_kind(kind)
{
    buildCycleTables();
    setMode(0);
}

void Processor::buildCycleTables()
{
    for (const cpu::Instruction& row : cpu::instructionTable()) {
        // Rows left out keep no cycle count, and the page functions treat a count of zero as an
        // illegal opcode. This is how 6309 instructions are refused on a 6809.
        if (row.alias || (row.only6309 && m_kind != cpu::Cpu::H6309))
            continue;
        // Opcode pages 0, $10 and $11 become table indexes 0, 1 and 2.
        const int page = row.page == 0 ? 0 : row.page == 0x10 ? 1 : 2;
        m_cycleTables[0][page][row.opcode] = row.cycles6809;
        m_cycleTables[1][page][row.opcode] = row.cycles6309;
    }
    for (int native = 0; native < 2; ++native) {
        const cpu::Cpu timing = native ? cpu::Cpu::H6309 : cpu::Cpu::M6809;
        for (int postByte = 0; postByte < 256; ++postByte) {
            // The processor kind decides which post-bytes are valid, the table being filled
            // decides their cost. A post-byte that does not decode adds nothing.
            const auto mode = cpu::decodeIndexedPostByte(std::uint8_t(postByte), m_kind);
            m_indexCycleTables[native][postByte] =
                mode ? std::uint8_t(cpu::indexedExtraCycles(*mode, timing)) : 0;
        }
    }
}

// The native bit must be changed through here, since the two table pointers have to follow it. On
// a 6809 MD is held at 0.
void Processor::setMode(std::uint8_t md)
{
    r.md = m_kind == cpu::Cpu::H6309 ? md : 0;
    const int table = native() ? 1 : 0;
    m_base = &m_cycleTables[table];
    m_indexCycles = &m_indexCycleTables[table];
}

void Processor::reset()
{
    r = Registers{};
    // Needed after the registers are cleared, to bring the table pointers back in line with MD.
    setMode(0);
    m_waitState = Wait::None;
    m_nmi = false;
    r.pc = read16(0xFFFE);
}

Processor::Exit Processor::run(std::uint64_t limit, const std::uint8_t* watch, bool skipFirstWatch)
{
    // The limit may be brought forward while the run goes on (shortenRun).
    m_runLimit = limit;
    if (skipFirstWatch && m_cycles < m_runLimit) {
        const Exit exit = execute();
        if (exit != Exit::None)
            return exit;
    }
    if (watch) {
        while (m_cycles < m_runLimit) {
            if (watch[r.pc])
                return Exit::Watch;
            const Exit exit = execute();
            if (exit != Exit::None)
                return exit;
        }
    } else {
        while (m_cycles < m_runLimit) {
            const Exit exit = execute();
            if (exit != Exit::None)
                return exit;
        }
    }
    return Exit::CycleLimit;
}

Processor::Exit Processor::step()
{
    const Exit exit = execute();
    // A plain instruction is reported as CycleLimit, as if the limit had been one instruction;
    // None does not leave this method.
    return exit == Exit::None ? Exit::CycleLimit : exit;
}

// ---------------------------------------------------------------- helpers

namespace {

// The top bit of the type: 0x80 for a byte, 0x8000 for a word.
template <class T> constexpr T kSign = T(T(1) << (8 * sizeof(T) - 1));

template <class T> constexpr bool kByte = sizeof(T) == 1;

} // namespace

template <class T> T Processor::operand(int mode)
{
    if constexpr (kByte<T>)
        return operand8(mode);
    else
        return operand16(mode);
}

template <class T> void Processor::write(std::uint16_t address, T value)
{
    if constexpr (kByte<T>)
        write8(address, value);
    else
        write16(address, value);
}

template <class T> void Processor::setNz(T value)
{
    // Arithmetic on small types gives an int in C++, and an int passed by mistake would be tested
    // at the wrong sign bit. The assertion makes that a compile error.
    static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t>);
    r.cc = std::uint8_t((r.cc & ~(N | Z)) | ((value & kSign<T>) ? N : 0) | (value == 0 ? Z : 0));
}

// Loads, stores and the logic operations all set N and Z and clear V.
template <class T> void Processor::setNzClearV(T value)
{
    setNz(value);
    r.cc &= ~V;
}

// LDQ and STQ: N from bit 31, Z from all 32 bits, V cleared.
void Processor::setNzClearVQ()
{
    // A is the top byte of Q, so its bit 7 is bit 31. Q must already hold the value, for both
    // flags are read from the registers.
    r.cc = std::uint8_t((r.cc & ~(N | Z | V)) | ((r.a & 0x80) ? N : 0) | (r.q() == 0 ? Z : 0));
}

template <class T> T Processor::load(int mode)
{
    const T value = operand<T>(mode);
    setNzClearV(value);
    return value;
}

template <class T> void Processor::store(T value, int mode)
{
    // The value was copied when the method was called, before the address is worked out. STX ,X++
    // therefore stores the X from before the step.
    write(address(mode), value);
    setNzClearV(value);
}

// Only the 8-bit additions give a half carry.
template <class T> T Processor::add(T a, T b, int carry)
{
    // Computed in a wider type so that the carry is still visible above the operand. For bytes,
    // 0x7F + 0x01 gives 0x80: N, V and H are set and C is clear.
    const unsigned result = unsigned(a) + b + unsigned(carry);
    std::uint8_t cc = r.cc & ~(N | Z | V | C);
    if constexpr (kByte<T>) {
        cc &= ~H;
        if ((a ^ b ^ result) & 0x10)
            cc |= H;
    }
    // Overflow means that both operands have the same sign and the result has the other.
    if ((~(a ^ b) & (a ^ result)) & kSign<T>)
        cc |= V;
    // Tests the bit just above the operand, 0x100 for a byte and 0x10000 for a word.
    if (result & (unsigned(kSign<T>) << 1))
        cc |= C;
    // The flags must be written back before setNz, which changes N and Z in the register itself.
    r.cc = cc;
    setNz(T(result));
    return T(result);
}

template <class T> T Processor::sub(T a, T b, int borrow)
{
    // A borrow wraps the unsigned result and sets all bits above the operand: 0x00 - 0x01 sets C.
    // 0x80 - 0x01 gives 0x7F with V set, as the operands differ in sign and the result no longer
    // has that of the first. H is left as it was.
    const unsigned result = unsigned(a) - b - unsigned(borrow);
    std::uint8_t cc = r.cc & ~(N | Z | V | C);
    if (((a ^ b) & (a ^ result)) & kSign<T>)
        cc |= V;
    if (result & (unsigned(kSign<T>) << 1))
        cc |= C;
    r.cc = cc;
    setNz(T(result));
    return T(result);
}

// Serves the short branches of page 0 and the long ones of page 10, which share the low nibble.
// The signed comparisons use N and V together, because N alone is wrong after an overflow.
bool Processor::condition(int code) const
{
    const std::uint8_t cc = r.cc;
    const bool n = cc & N, z = cc & Z, v = cc & V, c = cc & C;
    switch (code & 0x0F) {
    case 0x0: return true; // bra
    case 0x1: return false; // brn
    case 0x2: return !(c || z); // bhi
    case 0x3: return c || z; // bls
    case 0x4: return !c; // bcc
    case 0x5: return c; // bcs
    case 0x6: return !z; // bne
    case 0x7: return z; // beq
    case 0x8: return !v; // bvc
    case 0x9: return v; // bvs
    case 0xA: return !n; // bpl
    case 0xB: return n; // bmi
    case 0xC: return n == v; // bge
    case 0xD: return n != v; // blt
    case 0xE: return !z && n == v; // bgt
    default: return z || n != v; // ble
    }
}

// Returns the effective address and does all that the post-byte asks for on the way: it charges
// the extra cycles, fetches offset bytes and steps the index register. It must therefore be called
// exactly once for an instruction.
std::uint16_t Processor::indexed()
{
    const std::uint8_t postByte = fetch8();
    m_cycles += (*m_indexCycles)[postByte];
    std::uint16_t* base;
    switch ((postByte >> 5) & 3) {
    case 0: base = &r.x; break;
    case 1: base = &r.y; break;
    case 2: base = &r.u; break;
    default: base = &r.s; break;
    }
    if (!(postByte & 0x80)) {
        // Bit 7 clear means a 5-bit signed offset in the post-byte itself: 0x0F is +15, 0x10 is
        // -16 and 0x1F is -1.
        const int offset = (postByte & 0x10) ? int(postByte & 0x0F) - 16 : int(postByte & 0x0F);
        return std::uint16_t(*base + offset);
    }
    const bool indirect = postByte & 0x10;
    std::uint16_t ea = 0;
    switch (postByte & 0x0F) {
    case 0x0:
        // The 6309's indirect W forms sit where ,R+ has no indirect form.
        if (indirect && m_kind == cpu::Cpu::H6309)
            return read16(wAddress(postByte));
        // The forms with + use the register's value from before the step, the forms with - the
        // value after it.
        ea = (*base)++;
        break;
    case 0x1:
        ea = *base;
        *base += 2;
        break;
    case 0x2: ea = --(*base); break;
    case 0x3:
        *base -= 2;
        ea = *base;
        break;
    case 0x4: ea = *base; break;
    // Offsets held in 8-bit registers are signed: B = 0xFF points one byte below the base.
    case 0x5: ea = std::uint16_t(*base + std::int8_t(r.b)); break;
    case 0x6: ea = std::uint16_t(*base + std::int8_t(r.a)); break;
    case 0x7: ea = std::uint16_t(*base + std::int8_t(r.e)); break;
    case 0x8: ea = std::uint16_t(*base + std::int8_t(fetch8())); break;
    case 0x9: ea = std::uint16_t(*base + fetch16()); break;
    case 0xA: ea = std::uint16_t(*base + std::int8_t(r.f)); break;
    case 0xB: ea = std::uint16_t(*base + r.d()); break;
    case 0xC: {
        // The offset is fetched in a statement of its own, because it counts from the PC after the
        // offset bytes. The 16-bit form below does the same.
        const std::int8_t offset = std::int8_t(fetch8());
        ea = std::uint16_t(r.pc + offset);
        break;
    }
    case 0xD: {
        const std::uint16_t offset = fetch16();
        ea = std::uint16_t(r.pc + offset);
        break;
    }
    case 0xE: ea = std::uint16_t(*base + r.w()); break;
    default:
        ea = indirect ? fetch16() : wAddress(postByte); // [n], or a 6309 W form
        break;
    }
    // The indirect forms read the final address from the one computed; index steps have been made
    // by then and are not undone.
    return indirect ? read16(ea) : ea;
}

// The 6309's ,W  n,W  ,W++  ,--W by the register bits of the post-byte.
std::uint16_t Processor::wAddress(std::uint8_t postByte)
{
    // The increment form returns the old W and the decrement form the new one, in line with the
    // ordinary index registers.
    const std::uint16_t w = r.w();
    switch ((postByte >> 5) & 3) {
    case 0: return w;
    case 1: return std::uint16_t(w + fetch16());
    case 2: r.setW(std::uint16_t(w + 2)); return w;
    default: r.setW(std::uint16_t(w - 2)); return r.w();
    }
}

// Mode 1 is direct, 2 indexed and 3 extended. An immediate operand, mode 0, has no address here
// and must be dealt with by the caller first, as operand32 does.
std::uint16_t Processor::address(int mode)
{
    switch (mode) {
    case 1: return direct();
    case 2: return indexed();
    default: return fetch16();
    }
}

std::uint32_t Processor::operand32(int mode)
{
    if (mode == 0) {
        // The high word comes first in the instruction stream, so it needs its own statement
        // before the second fetch.
        const std::uint32_t high = fetch16();
        return high << 16 | fetch16();
    }
    const std::uint16_t ea = address(mode);
    return std::uint32_t(read16(ea)) << 16 | read16(std::uint16_t(ea + 2));
}

void Processor::pushEntire()
{
    // PC goes first and CC last, so CC ends at the lowest address where RTI finds it first. The
    // frame has 12 bytes, or 14 in native mode. Callers set E beforehand, since the stacked CC
    // must carry it.
    push16(r.s, r.pc);
    push16(r.s, r.u);
    push16(r.s, r.y);
    push16(r.s, r.x);
    push8(r.s, r.dp);
    if (native()) {
        push8(r.s, r.f);
        push8(r.s, r.e);
    }
    push8(r.s, r.b);
    push8(r.s, r.a);
    push8(r.s, r.cc);
}

// CC is not pulled here: RTI has already taken it to learn how much was stacked. The mode must be
// the one in force when the frame was pushed, or E and F would shift all that follows.
void Processor::pullEntire()
{
    r.a = pull8(r.s);
    r.b = pull8(r.s);
    if (native()) {
        r.e = pull8(r.s);
        r.f = pull8(r.s);
    }
    r.dp = pull8(r.s);
    r.x = pull16(r.s);
    r.y = pull16(r.s);
    r.u = pull16(r.s);
    r.pc = pull16(r.s);
}

// A push list stacks PC, U or S, Y, X (two cycles each), then DP, B, A, CC
// (one each) by the post-byte's bits from the top; a pull takes them back
// in the opposite order.
void Processor::pushList(std::uint16_t& sp, std::uint16_t& other, std::uint8_t mask)
{
    // The reference to the stack pointer moves with each push. A mask of 0x12 pushes X and then A:
    // three bytes and three extra cycles.
    const auto word = [&](std::uint8_t bit, std::uint16_t value) {
        if (mask & bit) {
            push16(sp, value);
            m_cycles += 2;
        }
    };
    const auto byte = [&](std::uint8_t bit, std::uint8_t value) {
        if (mask & bit) {
            push8(sp, value);
            m_cycles += 1;
        }
    };
    // Bit 6 stands for the stack pointer that is not in use: U on the S stack, S on the U stack.
    word(0x80, r.pc), word(0x40, other), word(0x20, r.y), word(0x10, r.x);
    byte(0x08, r.dp), byte(0x04, r.b), byte(0x02, r.a), byte(0x01, r.cc);
}

void Processor::pullList(std::uint16_t& sp, std::uint16_t& other, std::uint8_t mask)
{
    const auto word = [&](std::uint8_t bit, std::uint16_t& target) {
        if (mask & bit) {
            target = pull16(sp);
            m_cycles += 2;
        }
    };
    const auto byte = [&](std::uint8_t bit, std::uint8_t& target) {
        if (mask & bit) {
            target = pull8(sp);
            m_cycles += 1;
        }
    };
    // The lowest bits come first, the mirror of pushList. Pulling PC last makes the instruction a
    // return as well.
    byte(0x01, r.cc), byte(0x02, r.a), byte(0x04, r.b), byte(0x08, r.dp);
    word(0x10, r.x), word(0x20, r.y), word(0x40, other), word(0x80, r.pc);
}

// TFR/EXG and the 6309 register operations: codes d x y u s pc w v a b cc dp 0 0 e f.
// An 8-bit register read as 16 bits gives $FF in the high byte, a 16-bit one
// written to 8 bits its low byte.
std::uint16_t Processor::pairRead(int code) const
{
    switch (code & 0x0F) {
    case 0x0: return r.d();
    case 0x1: return r.x;
    case 0x2: return r.y;
    case 0x3: return r.u;
    case 0x4: return r.s;
    case 0x5: return r.pc;
    // Codes without a register on the 6809 read as $FFFF there. On the 6309 they are real
    // registers, or the zero register that reads as 0.
    case 0x6: return m_kind == cpu::Cpu::H6309 ? r.w() : 0xFFFF;
    case 0x7: return m_kind == cpu::Cpu::H6309 ? r.v : 0xFFFF;
    case 0x8: return std::uint16_t(0xFF00 | r.a);
    case 0x9: return std::uint16_t(0xFF00 | r.b);
    case 0xA: return std::uint16_t(0xFF00 | r.cc);
    case 0xB: return std::uint16_t(0xFF00 | r.dp);
    case 0xC:
    case 0xD: return m_kind == cpu::Cpu::H6309 ? 0 : 0xFFFF;
    case 0xE: return m_kind == cpu::Cpu::H6309 ? std::uint16_t(0xFF00 | r.e) : 0xFFFF;
    default: return m_kind == cpu::Cpu::H6309 ? std::uint16_t(0xFF00 | r.f) : 0xFFFF;
    }
}

// Between registers of different sizes the processors do what MAME 0.251's cycle-exact cores
// do, measured with both on the same programs (see the README):
// - 6809: A or B into a 16-bit register gives $FF in the high byte, CC or DP gives the byte in
//   both halves; a 16-bit register into an 8-bit one gives its low byte.
// - 6309: any 8-bit register into a 16-bit one gives the byte in both halves; a 16-bit one
//   gives A, DP and E its high byte, B, CC and F its low byte.
std::uint16_t Processor::transferred(int source, int target) const
{
    source &= 0x0F;
    target &= 0x0F;
    const bool wideSource = source < 8, wideTarget = target < 8;
    const bool h6309 = m_kind == cpu::Cpu::H6309;
    if (wideSource == wideTarget)
        return pairRead(source);
    if (!wideSource) {
        if (h6309 && (source == 0xC || source == 0xD))
            return 0; // the zero register
        if (!h6309 && source > 0xB)
            return 0xFFFF; // no register
        const std::uint16_t byte = pairRead(source) & 0xFF;
        const bool bothHalves = h6309 || source == 0xA || source == 0xB;
        return std::uint16_t(bothHalves ? (byte << 8 | byte) : (0xFF00 | byte));
    }
    const std::uint16_t word = pairRead(source);
    const bool highByte = h6309 && (target == 0x8 || target == 0xB || target == 0xE);
    return highByte ? std::uint16_t(word >> 8) : std::uint16_t(word & 0xFF);
}

void Processor::pairWrite(int code, std::uint16_t value)
{
    // An 8-bit target keeps the low byte, so $1234 sent to A stores $34. On a 6809 a write to a
    // register it does not have is dropped.
    switch (code & 0x0F) {
    case 0x0: r.setD(value); break;
    case 0x1: r.x = value; break;
    case 0x2: r.y = value; break;
    case 0x3: r.u = value; break;
    case 0x4: r.s = value; break;
    case 0x5: r.pc = value; break;
    case 0x6:
        if (m_kind == cpu::Cpu::H6309)
            r.setW(value);
        break;
    case 0x7:
        if (m_kind == cpu::Cpu::H6309)
            r.v = value;
        break;
    case 0x8: r.a = std::uint8_t(value); break;
    case 0x9: r.b = std::uint8_t(value); break;
    case 0xA: r.cc = std::uint8_t(value); break;
    case 0xB: r.dp = std::uint8_t(value); break;
    case 0xE:
        if (m_kind == cpu::Cpu::H6309)
            r.e = std::uint8_t(value);
        break;
    case 0xF:
        if (m_kind == cpu::Cpu::H6309)
            r.f = std::uint8_t(value);
        break;
    default: break; // the zero register takes nothing
    }
}

// ADDR ADCR SUBR SBCR ANDR ORR EORR CMPR: the destination (low nibble) is
// worked with the source; its width decides the operation's.
void Processor::registerOp(int op, std::uint8_t postByte)
{
    // The high nibble names the source, the low one the target. Both are read before anything is
    // written, and with an 8-bit target only the low byte of the source counts.
    const int source = postByte >> 4;
    const int target = postByte & 0x0F;
    const std::uint16_t s = pairRead(source);
    const std::uint16_t d = pairRead(target);
    if (cpu::isWideRegister(target)) {
        std::uint16_t result = d;
        if (combine(op, d, s, result))
            pairWrite(target, result);
    } else {
        std::uint8_t result = std::uint8_t(d);
        if (combine(op, std::uint8_t(d), std::uint8_t(s), result))
            pairWrite(target, result);
    }
}

// One register operation at one width; false for CMPR, which keeps no result.
template <class T> bool Processor::combine(int op, T d, T s, T& result)
{
    // ADDR and ADCR leave H as it was, at either width, as MAME's HD6309 core has it and the
    // 6309's own references list H as unaffected for the register-to-register operations.
    const std::uint8_t halfCarry = r.cc & Flag::H;
    switch (op) {
    case 0:
        result = add(d, s, 0);
        r.cc = std::uint8_t((r.cc & ~Flag::H) | halfCarry);
        break;
    case 1:
        result = add(d, s, carry());
        r.cc = std::uint8_t((r.cc & ~Flag::H) | halfCarry);
        break;
    case 2: result = sub(d, s, 0); break;
    case 3: result = sub(d, s, carry()); break;
    case 4:
        result = T(d & s);
        setNzClearV(result);
        break;
    case 5:
        result = T(d | s);
        setNzClearV(result);
        break;
    case 6:
        result = T(d ^ s);
        setNzClearV(result);
        break;
    default: sub(d, s, 0); return false;
    }
    return true;
}

// neg com lsr ror asr asl rol dec inc tst clr by the opcode's low nibble.
template <class T> T Processor::modify(int low, T value)
{
    constexpr T kSignBit = kSign<T>;
    T result = value;
    std::uint8_t cc = r.cc;
    switch (low) {
    case 0x0: // neg
        result = T(-value);
        cc = std::uint8_t((cc & ~(V | C)) | (value == kSignBit ? V : 0) | (value != 0 ? C : 0));
        break;
    case 0x3: // com
        result = T(~value);
        cc = std::uint8_t((cc & ~V) | C);
        break;
    case 0x4: // lsr
        result = T(value >> 1);
        cc = std::uint8_t((cc & ~C) | (value & 1 ? C : 0));
        break;
    case 0x6: // ror
        result = T((value >> 1) | ((cc & C) ? kSignBit : 0));
        cc = std::uint8_t((cc & ~C) | (value & 1 ? C : 0));
        break;
    case 0x7: // asr
        result = T((value >> 1) | (value & kSignBit));
        cc = std::uint8_t((cc & ~C) | (value & 1 ? C : 0));
        break;
    case 0x8: // asl
    case 0x9: // rol; on D and W too V is bit 15 XOR bit 14 (Hitachi; MAME clears it)
        result = T((value << 1) | (low == 0x9 && (cc & C) ? 1 : 0));
        cc = std::uint8_t((cc & ~(V | C)) | (value & kSignBit ? C : 0) |
            (((value ^ (value << 1)) & kSignBit) ? V : 0));
        break;
    case 0xA: // dec; on D and W too C stays (Hitachi; MAME sets it from the sum)
        result = T(value - 1);
        cc = std::uint8_t((cc & ~V) | (value == kSignBit ? V : 0));
        break;
    case 0xC: // inc
        result = T(value + 1);
        cc = std::uint8_t((cc & ~V) | (value == T(kSignBit - 1) ? V : 0));
        break;
    case 0xD: // tst
        cc &= ~V;
        break;
    case 0xF: // clr
        result = 0;
        cc &= ~(V | C);
        break;
    default: break;
    }
    r.cc = cc;
    setNz(result);
    return result;
}

// DIVD: D / signed byte, quotient in B, remainder in A. DIVQ: Q / signed
// word, quotient in W, remainder in D. As the 6309 book describes the two
// overflows: a quotient outside twice the signed range of its register (a
// range overflow) leaves the registers as they were and sets V alone; one
// outside the signed range is stored truncated with V set and N, Z, C from
// what was stored. MAME 0.251 sets no V for the second kind, so a program
// testing V would take a wrong quotient for a right one. A zero divisor takes
// the trap with PC past the instruction, as Hitachi's data has it.
template <class T> Processor::Exit Processor::divide(T divisor)
{
    // Must come before the division, which is undefined in C++ for a zero divisor.
    if (divisor == 0)
        return trap(Mode::DivideTrap);
    constexpr std::int64_t kHalf = std::int64_t(kSign<T>); // 128 or 32768
    // The dividend is twice as wide as the divisor and signed. The 64-bit arithmetic also holds
    // the extreme case of -2147483648 / -1.
    const std::int64_t dividend =
        kByte<T> ? std::int64_t(std::int16_t(r.d())) : std::int64_t(std::int32_t(r.q()));
    const std::int64_t by = std::make_signed_t<T>(divisor);
    const std::int64_t quotient = dividend / by;
    // C++ division truncates towards zero, so the remainder takes the sign of the dividend: -7 / 2
    // gives -3 and -1.
    const std::int64_t remainder = dividend % by;
    r.cc &= ~(N | Z | V | C);
    // For DIVD the limits are 256 and -256. 1000 / 2 = 500 is too large, so A and B keep their
    // values and only V is set.
    if (quotient >= 2 * kHalf || quotient < -2 * kHalf) {
        r.cc |= V;
        return Exit::None;
    }
    const T stored = T(quotient);
    if constexpr (kByte<T>) {
        r.a = std::uint8_t(remainder);
        r.b = stored;
    } else {
        r.setD(std::uint16_t(remainder));
        r.setW(stored);
    }
    // 400 / 2 = 200 fits in B as 0xC8 but not as a signed byte, so it is stored with V set, and N
    // follows from its top bit.
    if (quotient >= kHalf || quotient < -kHalf)
        r.cc |= V;
    setNz(stored);
    // C tells whether the stored quotient is odd.
    if (stored & 1)
        r.cc |= C;
    return Exit::None;
}

// The 6309's trap: the entire state is stacked, the cause goes into MD and
// the run goes on at the vector $FFF0. A 6809 has no such trap: the run stops.
Processor::Exit Processor::trap(std::uint8_t cause)
{
    r.md = std::uint8_t(r.md | cause);
    r.cc |= E;
    pushEntire();
    r.cc |= I | F;
    r.pc = read16(0xFFF0);
    m_cycles += native() ? 22 : 20;
    return Exit::Trapped;
}

// The length is the number of bytes fetched so far. On a 6809 PC goes back by it, so that it
// points at the offending instruction when the run stops; a 6309 traps and leaves PC behind those
// bytes.
Processor::Exit Processor::illegal(int length)
{
    if (m_kind != cpu::Cpu::H6309) {
        r.pc = std::uint16_t(r.pc - length);
        return Exit::IllegalOpcode;
    }
    return trap(Mode::IllegalTrap);
}

// Tries NMI, then FIRQ, then IRQ, and returns true when one was entered. NMI ignores the masks and
// is used up here; the requests for the other two stay as they are, and their masks in CC keep
// them from entering again at once.
bool Processor::serviceInterrupts()
{
    if (m_nmi) {
        m_nmi = false;
        return enterInterrupt(F | I, 0xFFFC);
    }
    if (m_firq && !(r.cc & F)) {
        // In native mode this MD bit makes FIRQ stack the entire state, as IRQ does, while it
        // still uses its own vector.
        if (native() && (r.md & Mode::FirqAsIrq))
            return enterInterrupt(F | I, 0xFFF6);
        // A plain FIRQ stacks only PC and CC, with E clear to tell RTI so. After CWAI the entire
        // state is already on the stack with E set, so neither the push nor the change of E may
        // happen.
        if (m_waitState != Wait::Cwai) {
            r.cc &= ~E;
            push16(r.s, r.pc);
            push8(r.s, r.cc);
        }
        m_waitState = Wait::None;
        r.cc |= F | I;
        r.pc = read16(0xFFF6);
        m_cycles += 10;
        return true;
    }
    if (m_irq && !(r.cc & I))
        return enterInterrupt(I, 0xFFF8);
    // A masked interrupt still ends SYNC; CWAI waits on.
    if (m_waitState == Wait::Sync && (m_irq || m_firq))
        m_waitState = Wait::None;
    return false;
}

// An interrupt that stacks the entire state, unless CWAI has stacked it already.
bool Processor::enterInterrupt(std::uint8_t masks, std::uint16_t vector)
{
    // E must be set before the push and the masks after it, so that RTI restores the entire state
    // with the masks as they were.
    if (m_waitState != Wait::Cwai) {
        r.cc |= E;
        pushEntire();
    }
    m_waitState = Wait::None;
    r.cc |= masks;
    r.pc = read16(vector);
    m_cycles += native() ? 21 : 19;
    return true;
}

Processor::Exit Processor::execute()
{
    // Interrupts are looked at between instructions. Entering one takes this whole call; the first
    // instruction of its handler is executed by the next.
    if ((m_nmi || m_irq || m_firq) && serviceInterrupts())
        return Exit::None;
    if (m_waitState != Wait::None) {
        // Waiting for an interrupt: time passes one cycle at a time.
        m_cycles += 1;
        return Exit::None;
    }
    const std::uint8_t op = fetch8();
    // $10 and $11 are prefixes: the next byte is the opcode on another page.
    if (op == 0x10)
        return page10(fetch8());
    if (op == 0x11)
        return page11(fetch8());
    return page0(op);
}

// The accumulator column's arithmetic and logic by the opcode's low nibble:
// sub cmp sbc - and bit ld - eor adc or add, on A, B, E or F and, sixteen
// bits wide, on D or W; false where the accumulator keeps its value (the
// compares and the bit tests). Callers fetch the operand before the
// accumulator is read, so an index form that steps W works on the stepped W.
template <class T> bool Processor::accumulate(int low, T& acc, T value)
{
    // Cases that break out have changed the accumulator and share the flag setting at the end.
    // Those that return have set their flags already through add, sub or the bit test.
    switch (low) {
    case 0x0: acc = sub(acc, value, 0); return true;
    case 0x1: sub(acc, value, 0); return false;
    case 0x2: acc = sub(acc, value, carry()); return true;
    case 0x4: acc &= value; break;
    case 0x5: setNzClearV(T(acc & value)); return false;
    case 0x6: acc = value; break;
    case 0x8: acc ^= value; break;
    case 0x9: acc = add(acc, value, carry()); return true;
    case 0xA: acc |= value; break;
    default: acc = add(acc, value, 0); return true; // 0xB
    }
    setNzClearV(acc);
    return true;
}

// ---------------------------------------------------------------- page 0

Processor::Exit Processor::page0(std::uint8_t op)
{
    const std::uint8_t base = (*m_base)[0][op];
    if (base == 0)
        return illegal(1);
    m_cycles += base;
    const int hi = op >> 4;
    const int low = op & 0x0F;
    switch (hi) {
    case 0x0:
    case 0x6:
    case 0x7: {
        // Memory read-modify-write; the 6309 OIM AIM EIM TIM take their immediate byte first.
        const int mode = hi == 0 ? 1 : hi == 6 ? 2 : 3;
        if (low == 0x1 || low == 0x2 || low == 0x5 || low == 0xB) {
            const std::uint8_t mask = fetch8();
            const std::uint16_t ea = address(mode);
            std::uint8_t value = read8(ea);
            switch (low) {
            case 0x1: value |= mask; break;
            case 0x2: value &= mask; break;
            case 0x5: value ^= mask; break;
            default: value &= mask; break;
            }
            setNzClearV(value);
            if (low != 0xB)
                write8(ea, value);
            return Exit::None;
        }
        const std::uint16_t ea = address(mode);
        if (low == 0xE) {
            r.pc = ea;
            return Exit::None;
        }
        const std::uint8_t result = modify<std::uint8_t>(low, low == 0xF ? 0 : read8(ea));
        if (low != 0xD)
            write8(ea, result);
        return Exit::None;
    }
    case 0x4: r.a = modify(low, r.a); return Exit::None;
    case 0x5: r.b = modify(low, r.b); return Exit::None;
    case 0x2: {
        const std::int8_t offset = std::int8_t(fetch8());
        if (condition(low))
            r.pc = std::uint16_t(r.pc + offset);
        return Exit::None;
    }
    case 0x1:
        switch (op) {
        case 0x12: return Exit::None; // nop
        case 0x13: m_waitState = Wait::Sync; return Exit::None;
        case 0x14: // sexw
            r.setD((r.e & 0x80) ? 0xFFFF : 0x0000);
            r.cc = std::uint8_t((r.cc & ~(N | Z)) | ((r.a & 0x80) ? N : 0) | (r.q() == 0 ? Z : 0));
            return Exit::None;
        case 0x16: {
            const std::uint16_t offset = fetch16();
            r.pc = std::uint16_t(r.pc + offset);
            return Exit::None;
        }
        case 0x17: {
            const std::uint16_t offset = fetch16();
            push16(r.s, r.pc);
            r.pc = std::uint16_t(r.pc + offset);
            return Exit::None;
        }
        case 0x19: { // daa
            const std::uint8_t a = r.a;
            const int lsn = a & 0x0F, msn = a >> 4;
            unsigned correction = 0;
            if ((r.cc & H) || lsn > 9)
                correction |= 0x06;
            if ((r.cc & C) || msn > 9 || (msn > 8 && lsn > 9))
                correction |= 0x60;
            const unsigned t = unsigned(a) + correction;
            r.a = std::uint8_t(t);
            r.cc = std::uint8_t((r.cc & ~V) | ((t & 0x100) ? C : 0));
            setNz(r.a);
            return Exit::None;
        }
        case 0x1A: r.cc |= fetch8(); return Exit::None;
        case 0x1C: r.cc &= fetch8(); return Exit::None;
        case 0x1D: // sex
            r.a = (r.b & 0x80) ? 0xFF : 0x00;
            setNz(r.d());
            return Exit::None;
        case 0x1E: { // exg
            const std::uint8_t post = fetch8();
            const int first = post >> 4, second = post & 0x0F;
            const std::uint16_t toSecond = transferred(first, second);
            const std::uint16_t toFirst = transferred(second, first);
            // The second register is written first: it shows where they overlap (EXG D,A
            // leaves A as D's new high byte).
            pairWrite(second, toSecond);
            pairWrite(first, toFirst);
            return Exit::None;
        }
        default: { // 0x1F tfr
            const std::uint8_t post = fetch8();
            pairWrite(post & 0x0F, transferred(post >> 4, post & 0x0F));
            return Exit::None;
        }
        }
    case 0x3:
        switch (op) {
        case 0x30:
            r.x = indexed();
            r.cc = std::uint8_t((r.cc & ~Z) | (r.x == 0 ? Z : 0));
            return Exit::None;
        case 0x31:
            r.y = indexed();
            r.cc = std::uint8_t((r.cc & ~Z) | (r.y == 0 ? Z : 0));
            return Exit::None;
        case 0x32: r.s = indexed(); return Exit::None;
        case 0x33: r.u = indexed(); return Exit::None;
        case 0x34: pushList(r.s, r.u, fetch8()); return Exit::None;
        case 0x35: pullList(r.s, r.u, fetch8()); return Exit::None;
        case 0x36: pushList(r.u, r.s, fetch8()); return Exit::None;
        case 0x37: pullList(r.u, r.s, fetch8()); return Exit::None;
        case 0x39: r.pc = pull16(r.s); return Exit::None;
        case 0x3A: r.x = std::uint16_t(r.x + r.b); return Exit::None;
        case 0x3B: // rti
            r.cc = pull8(r.s);
            if (r.cc & E) {
                pullEntire();
                m_cycles += native() ? 11 : 9;
            } else {
                r.pc = pull16(r.s);
            }
            return Exit::None;
        case 0x3C: // cwai
            r.cc &= fetch8();
            r.cc |= E;
            pushEntire();
            m_waitState = Wait::Cwai;
            return Exit::None;
        case 0x3D: { // mul
            const std::uint16_t product = std::uint16_t(r.a * r.b);
            r.setD(product);
            r.cc = std::uint8_t(
                (r.cc & ~(Z | C)) | (product == 0 ? Z : 0) | ((product & 0x80) ? C : 0));
            return Exit::None;
        }
        default: // 0x3F swi: the run stops on it, as a debugger's breakpoint does
            m_cycles -= base;
            r.pc = std::uint16_t(r.pc - 1);
            return Exit::Swi;
        }
    default: break;
    }

    // 0x80-0xFF: the accumulator columns; bits 5-4 give the addressing mode.
    const int mode = (op >> 4) & 3;
    const bool accB = op & 0x40;
    switch (low) {
    case 0x3:
        if (accB)
            r.setD(add(r.d(), operand16(mode), 0));
        else
            r.setD(sub(r.d(), operand16(mode), 0));
        return Exit::None;
    case 0xC:
        if (accB)
            r.setD(load<std::uint16_t>(mode));
        else
            sub(r.x, operand16(mode), 0);
        return Exit::None;
    case 0xD:
        if (accB) {
            if (mode == 0) { // 6309 ldq #
                r.setQ(operand32(0));
                setNzClearVQ();
                return Exit::None;
            }
            store(r.d(), mode);
        } else if (mode == 0) { // bsr
            const std::int8_t offset = std::int8_t(fetch8());
            push16(r.s, r.pc);
            r.pc = std::uint16_t(r.pc + offset);
        } else { // jsr
            const std::uint16_t ea = address(mode);
            push16(r.s, r.pc);
            r.pc = ea;
        }
        return Exit::None;
    case 0xE: (accB ? r.u : r.x) = load<std::uint16_t>(mode); return Exit::None;
    case 0xF: store(accB ? r.u : r.x, mode); return Exit::None;
    case 0x7: store(accB ? r.b : r.a, mode); return Exit::None;
    default: accumulate(low, accB ? r.b : r.a, operand8(mode)); return Exit::None;
    }
}

// ---------------------------------------------------------------- page 10

Processor::Exit Processor::page10(std::uint8_t op)
{
    // The prefix and the opcode have both been fetched, so an illegal one is two bytes long.
    const std::uint8_t base = (*m_base)[1][op];
    if (base == 0)
        return illegal(2);
    m_cycles += base;
    const int hi = op >> 4;
    const int low = op & 0x0F;
    if (hi == 0x2) {
        const std::uint16_t offset = fetch16();
        if (condition(low)) {
            r.pc = std::uint16_t(r.pc + offset);
            m_cycles += 1; // a taken long branch
        }
        return Exit::None;
    }
    if (hi == 0x3) {
        if (op <= 0x37) {
            // Opcodes $30 to $37 give the operation numbers 0 to 7 that combine expects.
            registerOp(op - 0x30, fetch8());
            return Exit::None;
        }
        // $38 and $39 work on the S stack, $3A and $3B on U.
        std::uint16_t& sp = op < 0x3A ? r.s : r.u;
        switch (op) {
        case 0x38:
        case 0x3A: // pshsw pshuw
            // F goes first so that E, the high byte, ends at the lower address and W lies in
            // memory as an ordinary word. The pull below reverses this.
            push8(sp, r.f);
            push8(sp, r.e);
            return Exit::None;
        case 0x39:
        case 0x3B: // pulsw puluw
            r.e = pull8(sp);
            r.f = pull8(sp);
            return Exit::None;
        default: // swi2
            r.cc |= E;
            pushEntire();
            r.pc = read16(0xFFF4);
            return Exit::None;
        }
    }
    // tst gives the value back and clr ignores it, so every result is stored.
    if (hi == 0x4) {
        r.setD(modify(low, r.d()));
        return Exit::None;
    }
    if (hi == 0x5) {
        r.setW(modify(low, r.w()));
        return Exit::None;
    }
    const int mode = (op >> 4) & 3;
    // From $C0 on only Q and S are loaded or stored; the rest of the page works on D, W and Y.
    if (hi >= 0xC) {
        switch (low) {
        case 0xC: // ldq
            r.setQ(operand32(mode));
            setNzClearVQ();
            return Exit::None;
        case 0xD: { // stq
            const std::uint16_t ea = address(mode);
            write16(ea, r.d());
            write16(std::uint16_t(ea + 2), r.w());
            setNzClearVQ();
            return Exit::None;
        }
        case 0xE: r.s = load<std::uint16_t>(mode); return Exit::None;
        default: store(r.s, mode); return Exit::None;
        }
    }
    // 0x80-0xBF: the W and D column of the 6309, CMPD, CMPY, LDY and STY.
    switch (low) {
    // The compares drop the difference and keep only its flags.
    case 0x3: sub(r.d(), operand16(mode), 0); return Exit::None;
    case 0xC: sub(r.y, operand16(mode), 0); return Exit::None;
    case 0xE: r.y = load<std::uint16_t>(mode); return Exit::None;
    case 0xF: store(r.y, mode); return Exit::None;
    default: {
        // W takes sub cmp ld st add, D the rest.
        const bool onW = low <= 0x1 || low == 0x6 || low == 0x7 || low == 0xB;
        // A store must be taken out before the operand is read below, as it needs the address and
        // not the memory's contents.
        if (low == 0x7) {
            store(r.w(), mode);
            return Exit::None;
        }
        const std::uint16_t value = operand16(mode);
        std::uint16_t acc = onW ? r.w() : r.d();
        // The accumulator is a copy put together from two registers, so a result that is to be
        // kept must be written back.
        if (accumulate(low, acc, value)) {
            if (onW)
                r.setW(acc);
            else
                r.setD(acc);
        }
        return Exit::None;
    }
    }
}

// ---------------------------------------------------------------- page 11

Processor::Exit Processor::page11(std::uint8_t op)
{
    const std::uint8_t base = (*m_base)[2][op];
    if (base == 0)
        return illegal(2);
    m_cycles += base;
    const int hi = op >> 4;
    const int low = op & 0x0F;
    if (hi == 0x3) {
        if (op <= 0x37) { // band biand bor bior beor bieor ldbt stbt
            const std::uint8_t post = fetch8();
            const std::uint16_t ea = direct();
            const int regCode = post >> 6;
            const int sourceBit = (post >> 3) & 7;
            const int targetBit = post & 7;
            std::uint8_t* reg = regCode == 0 ? &r.cc : regCode == 1 ? &r.a : &r.b;
            const bool memoryBit = (read8(ea) >> sourceBit) & 1;
            const bool regBit = (*reg >> targetBit) & 1;
            bool result = regBit;
            switch (op) {
            case 0x30: result = regBit && memoryBit; break;
            case 0x31: result = regBit && !memoryBit; break;
            case 0x32: result = regBit || memoryBit; break;
            case 0x33: result = regBit || !memoryBit; break;
            case 0x34: result = regBit != memoryBit; break;
            case 0x35: result = regBit != !memoryBit; break;
            case 0x36: result = memoryBit; break;
            default: { // stbt: register bit (source) into the memory bit (target)
                const bool bit = (*reg >> sourceBit) & 1;
                std::uint8_t value = read8(ea);
                value = std::uint8_t(bit ? value | (1 << targetBit) : value & ~(1 << targetBit));
                write8(ea, value);
                return Exit::None;
            }
            }
            *reg = std::uint8_t(result ? *reg | (1 << targetBit) : *reg & ~(1 << targetBit));
            return Exit::None;
        }
        switch (op) {
        case 0x38:
        case 0x39:
        case 0x3A:
        case 0x3B: { // tfm
            const std::uint8_t post = fetch8();
            const int source = post >> 4, target = post & 0x0F;
            if (!cpu::isTransferRegister(source) || !cpu::isTransferRegister(target))
                return illegal(3);
            std::uint16_t from = pairRead(source), to = pairRead(target);
            std::uint16_t count = r.w();
            const int fromStep = op == 0x38 || op == 0x3A ? 1 : op == 0x39 ? -1 : 0;
            const int toStep = op == 0x38 || op == 0x3B ? 1 : op == 0x39 ? -1 : 0;
            m_cycles += 3ull * count;
            while (count) {
                write8(to, read8(from));
                from = std::uint16_t(from + fromStep);
                to = std::uint16_t(to + toStep);
                --count;
            }
            r.setW(0);
            pairWrite(source, from);
            pairWrite(target, to);
            return Exit::None;
        }
        case 0x3C: { // bitmd: test the trap causes and clear the ones tested
            const std::uint8_t mask = fetch8() & (Mode::IllegalTrap | Mode::DivideTrap);
            const std::uint8_t tested = r.md & mask;
            r.cc = std::uint8_t((r.cc & ~Z) | (tested == 0 ? Z : 0));
            r.md &= ~tested;
            return Exit::None;
        }
        case 0x3D: // ldmd: CC as it was (Hitachi's table; MAME sets N, Z, V from the operand)
            setMode(std::uint8_t((r.md & ~(Mode::Native | Mode::FirqAsIrq)) |
                (fetch8() & (Mode::Native | Mode::FirqAsIrq))));
            return Exit::None;
        default: // swi3
            r.cc |= E;
            pushEntire();
            r.pc = read16(0xFFF2);
            return Exit::None;
        }
    }
    if (hi == 0x4 || hi == 0x5) {
        std::uint8_t& reg = hi == 0x4 ? r.e : r.f;
        reg = modify(low, reg);
        return Exit::None;
    }
    const int mode = (op >> 4) & 3;
    switch (low) {
    case 0x3: sub(r.u, operand16(mode), 0); return Exit::None;
    case 0xC: sub(r.s, operand16(mode), 0); return Exit::None;
    case 0xD: {
        const std::uint8_t divisor = operand8(mode);
        return divide(divisor) == Exit::Trapped ? Exit::Trapped : Exit::None;
    }
    case 0xE: {
        const std::uint16_t divisor = operand16(mode);
        return divide(divisor) == Exit::Trapped ? Exit::Trapped : Exit::None;
    }
    case 0xF: { // muld
        const std::int32_t product =
            std::int32_t(std::int16_t(r.d())) * std::int16_t(operand16(mode));
        r.setQ(std::uint32_t(product));
        r.cc = std::uint8_t(
            (r.cc & ~(N | Z | V | C)) | (product < 0 ? N : 0) | (product == 0 ? Z : 0));
        return Exit::None;
    }
    case 0x7: store(hi >= 0xC ? r.f : r.e, mode); return Exit::None;
    default: accumulate(low, hi >= 0xC ? r.f : r.e, operand8(mode)); return Exit::None;
    }
}

} // namespace sim
