#include <core/sim/syncpia.h>

#include <algorithm>

namespace sim {

namespace {
constexpr std::uint8_t kEnable = 0x01;
constexpr std::uint8_t kDataRegister = 0x04;
constexpr std::uint8_t kFlag = 0x80;
// Bits 6 and 7 of a control register are flags the program can only read.
constexpr std::uint8_t kWritable = 0x3F;
} // namespace

std::uint8_t SyncPia::read(std::uint16_t address)
{
    // With bit 2 of its control register clear, a data address reaches the data direction
    // register instead, and reading it leaves the flag up (as after a reset).
    switch (address & 3) {
    case 0:
        if (!(m_controlA & kDataRegister))
            return m_directionA;
        m_linesSeen = m_cpu.cycles() / kCyclesPerLine;
        update();
        // A column is selected where port B is an output driving it low.
        return m_keyboard.rows(std::uint8_t(~m_dataB & m_directionB), m_cpu.cycles());
    case 1: return std::uint8_t((m_controlA & kWritable) | (lineFlag() ? kFlag : 0));
    case 2:
        if (!(m_controlB & kDataRegister))
            return m_directionB;
        m_fieldsSeen = m_cpu.cycles() / kCyclesPerField;
        update();
        return m_dataB;
    default: return std::uint8_t((m_controlB & kWritable) | (fieldFlag() ? kFlag : 0));
    }
}

void SyncPia::write(std::uint16_t address, std::uint8_t value)
{
    switch (address & 3) {
    case 0:
        if (!(m_controlA & kDataRegister))
            m_directionA = value;
        break; // the keyboard's rows are inputs
    case 1: m_controlA = value & kWritable; break;
    case 2:
        if (m_controlB & kDataRegister)
            m_dataB = value;
        else
            m_directionB = value;
        break;
    default: m_controlB = value & kWritable; break;
    }
    // Enabling an interrupt whose flag is up raises the line at once.
    update();
}

void SyncPia::reset()
{
    m_controlA = m_controlB = 0x34; // CA2/CB2 outputs as BASIC sets them, data registers
    m_directionA = 0;
    m_directionB = 0xFF;
    m_dataB = 0xFF;
    m_fieldsSeen = m_cpu.cycles() / kCyclesPerField;
    m_linesSeen = m_cpu.cycles() / kCyclesPerLine;
    m_cpu.setIrq(false);
}

void SyncPia::update()
{
    m_cpu.setIrq(((m_controlB & kEnable) && fieldFlag()) || ((m_controlA & kEnable) && lineFlag()));
    // An interrupt enabled, or a flag cleared, while the processor runs: the run stops at the
    // next sync, where the line is raised.
    m_cpu.shortenRun(nextEdge());
}

std::uint64_t SyncPia::nextEdge() const
{
    const std::uint64_t now = m_cpu.cycles();
    std::uint64_t next = kNoEdge;
    if ((m_controlB & kEnable) && !fieldFlag())
        next =
            std::min(next, (std::max(now / kCyclesPerField, m_fieldsSeen) + 1) * kCyclesPerField);
    if ((m_controlA & kEnable) && !lineFlag())
        next = std::min(next, (std::max(now / kCyclesPerLine, m_linesSeen) + 1) * kCyclesPerLine);
    return next;
}

} // namespace sim
