#include <core/disasm/codetracer.h>

#include <core/disasm/instructiondecoder.h>

#include <string_view>

namespace codetracer {

namespace {

enum class Flow { GoesOn, Ends };

constexpr int kPcRegister = 5; // in a TFR/EXG post-byte

// Whether the processor can go on to the next instruction.
Flow flowAfter(const DecodedInstruction& d)
{
    const std::string_view m = d.instruction->mnemonic;
    const int opcodeBytes = cpu::opcodeLength(*d.instruction);
    if (m == "rts" || m == "rti" || m == "jmp" || m == "bra" || m == "lbra")
        return Flow::Ends;
    if (m == "puls" || m == "pulu")
        return (d.bytes[opcodeBytes] & 0x80) ? Flow::Ends : Flow::GoesOn;
    // A transfer into the PC jumps to an address only the registers know.
    if (m == "tfr")
        return (d.bytes[opcodeBytes] & 0x0F) == kPcRegister ? Flow::Ends : Flow::GoesOn;
    if (m == "exg")
        return ((d.bytes[opcodeBytes] & 0x0F) == kPcRegister ||
                   (d.bytes[opcodeBytes] >> 4) == kPcRegister)
            ? Flow::Ends
            : Flow::GoesOn;
    return Flow::GoesOn;
}

// Where the instruction may continue besides the next one: a branch or a
// jump or call to an address given in the instruction.
bool knownTarget(const DecodedInstruction& d, quint16* target)
{
    const std::string_view m = d.instruction->mnemonic;
    if (d.targetKind == DecodedInstruction::Target::Branch) {
        if (m == "brn" || m == "lbrn")
            return false;
        *target = d.target;
        return true;
    }
    if (d.targetKind == DecodedInstruction::Target::Jump) {
        *target = d.target;
        return true;
    }
    return false;
}

} // namespace

std::vector<quint8> trace(const quint8* memory, const std::vector<bool>& usable,
    const QList<quint16>& entries, cpu::Cpu cpu)
{
    std::vector<quint8> marks(0x10000, 0);
    std::vector<quint16> pending(entries.begin(), entries.end());
    while (!pending.empty()) {
        quint32 address = pending.back();
        pending.pop_back();
        // One straight run of instructions, leaving its branches for later.
        while (address <= 0xFFFF && usable[address] && !(marks[address] & kStart)) {
            int available = 0;
            while (available < 5 && address + available <= 0xFFFF && usable[address + available])
                ++available;
            const DecodedInstruction d =
                decodeInstruction(memory + address, available, quint16(address), cpu);
            if (!d.isValid())
                break;
            marks[address] |= kStart;
            for (int i = 0; i < d.length; ++i)
                marks[address + i] |= kReached;
            quint16 target = 0;
            if (knownTarget(d, &target) && usable[target] && !(marks[target] & kStart))
                pending.push_back(target);
            if (flowAfter(d) == Flow::Ends)
                break;
            address += d.length;
        }
    }
    return marks;
}

} // namespace codetracer
