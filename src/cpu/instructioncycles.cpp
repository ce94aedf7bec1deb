#include <cpu/instructioncycles.h>

#include <cpu/indexedmodes.h>

namespace cpu {

namespace {

// Bytes a PSH/PUL register mask moves: PC, U or S, Y and X take two each.
int registerListBytes(std::uint8_t mask)
{
    int bytes = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit))
            bytes += bit >= 4 ? 2 : 1;
    return bytes;
}

} // namespace

std::optional<CycleCount> instructionCycles(const std::uint8_t* bytes, std::size_t size, Cpu cpu)
{
    if (!bytes || size == 0)
        return std::nullopt;
    std::uint8_t page = 0;
    std::size_t at = 0;
    if (bytes[0] == 0x10 || bytes[0] == 0x11) {
        page = bytes[0];
        at = 1;
    }
    if (at >= size)
        return std::nullopt;
    const Instruction* row = findOpcode(page, bytes[at], cpu);
    if (!row)
        return std::nullopt;
    const std::size_t operand = at + 1;
    if (size < operand + static_cast<std::size_t>(operandLength(row->mode)))
        return std::nullopt;
    const bool native = cpu == Cpu::H6309;
    CycleCount count;
    count.minimum = native ? row->cycles6309 : row->cycles6809;
    switch (row->mode) {
    case AddressingMode::Indexed:
    case AddressingMode::MemoryImmediateIndexed: {
        // The post-byte follows the immediate byte of AIM, OIM, EIM and TIM.
        const std::size_t post =
            operand + (row->mode == AddressingMode::MemoryImmediateIndexed ? 1 : 0);
        const auto mode = decodeIndexedPostByte(bytes[post], cpu);
        if (!mode)
            return std::nullopt;
        count.minimum += indexedExtraCycles(*mode, cpu);
        break;
    }
    case AddressingMode::RegisterList: count.minimum += registerListBytes(bytes[operand]); break;
    case AddressingMode::TransferIncrementBoth:
    case AddressingMode::TransferDecrementBoth:
    case AddressingMode::TransferIncrementSource:
    case AddressingMode::TransferIncrementDestination: count.perByteMoved = true; break;
    default: break;
    }
    count.maximum = count.minimum;
    // A long conditional branch takes one more cycle when taken; LBRN never is.
    if (row->mode == AddressingMode::Relative16 && page == 0x10 && row->opcode != 0x21)
        count.maximum += 1;
    // RTI with E set pulls every register, not only CC and PC.
    if (page == 0 && row->opcode == 0x3B)
        count.maximum += native ? 11 : 9;
    return count;
}

std::string cycleText(const CycleCount& count)
{
    std::string text = std::to_string(count.minimum);
    if (count.maximum != count.minimum)
        text += "/" + std::to_string(count.maximum);
    if (count.perByteMoved)
        text += "+3n";
    return text;
}

} // namespace cpu
