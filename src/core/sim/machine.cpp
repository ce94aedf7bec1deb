/*
 * Runs a program on the simulated processor over 64 KB of memory and a parallel 64 KB array of
 * watch flags, one byte for each address. The processor gives control back before executing an
 * address whose flag byte is nonzero, and atWatch() then carries out a ROM routine, reports a stop
 * or lets the instruction go ahead. Longer runs go through resume(), which works from one sync
 * edge to the next; step() takes a single instruction. A pending target outlives a slice that ends
 * on its cycle limit, so later run() calls keep heading for it.
 */
#include <core/sim/machine.h>

#include <core/sim/romroutines.h>
#include <core/sim/textscreen.h>

#include <core/disasm/instructiondecoder.h>

namespace sim {

QString hex4(std::uint16_t value)
{
    // Padded to four digits: 0xE2 reads $00E2.
    return QStringLiteral("$%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

namespace {
QString illegalText(std::uint8_t opcode, std::uint16_t at)
{
    return QStringLiteral("illegal instruction $%1 at %2")
        .arg(QStringLiteral("%1").arg(opcode, 2, 16, QLatin1Char('0')).toUpper(), hex4(at));
}
} // namespace

Machine::Machine(cpu::Cpu kind)
    : m_memoryStore(std::make_unique<std::array<std::uint8_t, 0x10000>>()),
      m_memory(*m_memoryStore), m_watchStore(std::make_unique<std::array<std::uint8_t, 0x10000>>()),
      m_watch(*m_watchStore), m_cpu(std::make_unique<Processor>(m_memory.data(), kind)),
      m_pia(std::make_unique<SyncPia>(*m_cpu, m_keyboard)),
      m_ports(std::make_unique<MachinePorts>(*m_pia, m_sam))
{
    m_cpu->setIoPort(m_ports.get());
    powerOn();
}

void Machine::resetCycles()
{
    m_cpu->setCycles(0);
    // Sync edges are compared with the cycle counter in resume(), so both have to restart
    // together.
    m_pia->countFromZero();
}

void Machine::powerOn()
{
    m_memory.fill(0);
    // This also drops breakpoints and the mark of a pending target.
    m_watch.fill(0);
    for (int address = 0x8000; address < 0x10000; ++address)
        m_watch[address] = kUnloadedRom;
    // The flag is added to kUnloadedRom; atWatch() tests kRoutine first, so a provided routine is
    // carried out instead of being reported as a missing one.
    for (const RomRoutine& routine : RomRoutines::all())
        m_watch[routine.address] |= kRoutine;
    RomRoutines::layVectors(*this);
    for (int i = 0; i < 512; ++i)
        m_memory[kScreen + i] = 0x60;
    // High byte first, as the processor reads words: $04 at $0088, $00 at $0089.
    m_memory[kCursor] = std::uint8_t(kScreen >> 8);
    m_memory[kCursor + 1] = std::uint8_t(kScreen);
    m_keyboard.clear();
    m_sam.reset();
    m_target = -1;
    // Reset fetches PC from $FFFE, so memory must be laid out by now. It leaves the cycle counter
    // alone, hence the separate call below.
    m_cpu->reset();
    m_cpu->setCycles(0);
    m_pia->reset();
}

void Machine::load(std::uint16_t address, const QByteArray& bytes)
{
    std::uint16_t at = address;
    for (const char byte : bytes) {
        m_memory[at] = std::uint8_t(byte);
        // Breakpoints set before loading survive, since just the two ROM flags are cleared. The
        // address wraps from $FFFF to $0000.
        m_watch[at] &= ~(kUnloadedRom | kRoutine);
        ++at;
    }
}

void Machine::prepareCall(std::uint16_t exec)
{
    Registers& r = registers();
    r.s = kStackTop;
    // S becomes $7EFE, with $AC at $7EFE and $73 at $7EFF. The program's final RTS pulls $AC73
    // into PC, where atWatch() reports the return.
    r.s -= 2;
    m_memory[r.s] = std::uint8_t(kReturnAddress >> 8);
    m_memory[std::uint16_t(r.s + 1)] = std::uint8_t(kReturnAddress);
    r.pc = exec;
    // BASIC runs with interrupts enabled; nothing here raises one.
    r.cc = Flag::F | Flag::I;
}

void Machine::typeKeys(const QByteArray& keys)
{
    for (const char key : keys)
        m_keyboard.type(std::uint8_t(key));
}

QString Machine::screenText() const
{
    QString text;
    text.reserve(16 * 33);
    const std::uint16_t start = m_sam.displayStart();
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 32; ++column)
            text += textOfScreenCode(m_memory[std::uint16_t(start + row * 32 + column)]);
        text += QLatin1Char('\n');
    }
    return text;
}

void Machine::setBreakpoint(std::uint16_t address, bool on)
{
    if (on)
        m_watch[address] |= kBreakpoint;
    else
        m_watch[address] &= ~kBreakpoint;
}

void Machine::clearBreakpoints()
{
    for (auto& flags : m_watch)
        flags &= ~kBreakpoint;
}

void Machine::setTarget(std::uint16_t address, bool on)
{
    if (on)
        m_watch[address] |= kTarget;
    else
        m_watch[address] &= ~kTarget;
}

Stop Machine::trapStop()
{
    const Registers& r = registers();
    // Bits 7 and 6 of MD say why; the handler address is where the run went.
    const QString cause = (r.md & Mode::DivideTrap) ? QStringLiteral("division by zero")
                                                    : QStringLiteral("illegal instruction");
    // The trap has just stacked CC, A, B, DP, X, Y and U below PC, which puts PC at S+10; native
    // mode also stacks E and F, moving it to S+12. That PC is already past the bytes fetched.
    const std::uint16_t at =
        std::uint16_t(m_memory[std::uint16_t(r.s + 10 + (m_cpu->native() ? 2 : 0))] << 8 |
            m_memory[std::uint16_t(r.s + 11 + (m_cpu->native() ? 2 : 0))]);
    return {StopReason::Trap,
        QStringLiteral("%1 trap after %2 (no trap handler)").arg(cause, hex4(at))};
}

// Leaves `handled` false when the instruction at PC still has to be executed, which tells resume()
// to pass this watch once.
Stop Machine::atWatch(bool& handled)
{
    handled = true;
    const std::uint16_t pc = registers().pc;
    const std::uint8_t flags = m_watch[pc];
    if (flags & kRoutine) {
        if (pc == kReturnAddress)
            return {StopReason::Returned, QStringLiteral("returned to BASIC")};
        if (const RomRoutine* routine = RomRoutines::find(pc))
            RomRoutines::call(*this, *routine);
        return {};
    }
    // The stack grows downwards: with a target set at S = $7EFE, a recursive call arriving with S
    // = $7EFA is too deep and runs on.
    if ((flags & kTarget) && registers().s >= m_targetStack) {
        setTarget(pc, false);
        m_target = -1;
        return {StopReason::Breakpoint, QStringLiteral("stopped at %1").arg(hex4(pc))};
    }
    if (flags & kBreakpoint)
        return {StopReason::Breakpoint, QStringLiteral("breakpoint at %1").arg(hex4(pc))};
    if (flags & kUnloadedRom) {
        if (pc == kReturnAddress)
            return {StopReason::Returned, QStringLiteral("returned to BASIC")};
        return {StopReason::RomCall,
            QStringLiteral("call into the ROM at %1, which the simulator does not provide")
                .arg(hex4(pc))};
    }
    handled = false;
    return {};
}

Stop Machine::resume(std::uint64_t untilCycle, bool fromBreakpoint)
{
    // A ROM routine under PC is carried out, never skipped over.
    bool skip = fromBreakpoint && !(m_watch[registers().pc] & (kRoutine | kUnloadedRom));
    for (;;) {
        // A run stops at the next sync that raises the IRQ line, which is raised there.
        m_pia->update();
        // Stopping at the edge lets update() act on it before the program goes further.
        const std::uint64_t limit = std::min(untilCycle, m_pia->nextEdge());
        const Processor::Exit exit = m_cpu->run(limit, m_watch.data(), skip);
        skip = false;
        switch (exit) {
        case Processor::Exit::None:
        case Processor::Exit::CycleLimit:
            // A sync edge, not the caller's limit, ended this stretch.
            if (m_cpu->cycles() < untilCycle)
                continue;
            return {};
        case Processor::Exit::Watch: {
            bool handled = false;
            Stop stop = atWatch(handled);
            if (stop.reason != StopReason::None)
                return stop;
            // Without this the same watch would be hit again forever.
            skip = !handled;
            continue;
        }
        case Processor::Exit::Swi:
            return {StopReason::Swi, QStringLiteral("SWI at %1").arg(hex4(registers().pc))};
        case Processor::Exit::IllegalOpcode:
            // The processor has moved PC back to the start of the instruction, so a prefixed
            // opcode is reported by its prefix byte.
            return {
                StopReason::IllegalOpcode, illegalText(m_memory[registers().pc], registers().pc)};
        case Processor::Exit::Trapped:
            // A trap vector leading outside the unloaded ROM means the program has its own
            // handler, and the run goes on there.
            if (isRomAddress(registers().pc))
                return trapStop();
            continue;
        }
    }
}

Stop Machine::run(std::uint64_t untilCycle)
{
    Stop stop = resume(untilCycle, true);
    // Another stop came before the target, so it is abandoned; a mere end of slice keeps it.
    if (stop.reason != StopReason::None && m_target >= 0) {
        setTarget(std::uint16_t(m_target), false);
        m_target = -1;
    }
    return stop;
}

Stop Machine::step()
{
    m_pia->update();
    const std::uint16_t pc = registers().pc;
    // Breakpoint flags are not tested, so stepping off a breakpoint works.
    if (m_watch[pc] & (kRoutine | kUnloadedRom)) {
        bool handled = false;
        return atWatch(handled);
    }
    switch (m_cpu->step()) {
    case Processor::Exit::Swi: return {StopReason::Swi, QStringLiteral("SWI at %1").arg(hex4(pc))};
    case Processor::Exit::IllegalOpcode:
        return {StopReason::IllegalOpcode, illegalText(m_memory[pc], pc)};
    case Processor::Exit::Trapped:
        if (isRomAddress(registers().pc))
            return trapStop();
        return {};
    default: return {};
    }
}

Stop Machine::stepOver(std::uint64_t untilCycle)
{
    const std::uint16_t pc = registers().pc;
    std::array<quint8, 5> bytes{};
    for (int i = 0; i < 5; ++i)
        bytes[size_t(i)] = m_memory[std::uint16_t(pc + i)];
    const DecodedInstruction decoded = decodeInstruction(bytes.data(), 5, pc, m_cpu->kind());
    // SWI2 and SWI3 count as calls because their handler comes back by RTI to the next
    // instruction.
    const bool call = decoded.isValid() &&
        (decoded.instruction->mnemonic == "jsr" || decoded.instruction->mnemonic == "bsr" ||
            decoded.instruction->mnemonic == "lbsr" || decoded.instruction->mnemonic == "swi2" ||
            decoded.instruction->mnemonic == "swi3");
    if (!call || (m_watch[pc] & (kRoutine | kUnloadedRom)))
        return step();
    m_target = std::uint16_t(pc + decoded.length);
    // S before the call is also S after its return: a three-byte JSR at $0E00 stops at $0E03 once
    // the stack is back at this level.
    m_targetStack = registers().s;
    setTarget(std::uint16_t(m_target), true);
    return run(untilCycle);
}

Stop Machine::runTo(std::uint16_t address, std::uint64_t untilCycle)
{
    // An earlier run may have ended its slice with its target still marked; that flag would
    // otherwise stay behind.
    if (m_target >= 0)
        setTarget(std::uint16_t(m_target), false);
    m_target = address;
    m_targetStack = 0; // any depth: the cursor may be inside a subroutine
    setTarget(address, true);
    return run(untilCycle);
}

} // namespace sim
