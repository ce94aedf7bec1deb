/*
 * Finds where to begin a disassembly so that it falls exactly on PC. A trial decoding runs from a
 * candidate address up to PC and records the instruction starts, whether it landed and whether it
 * met an invalid byte; both public functions are built on it.
 */
#include <core/debug/disassemblystart.h>

#include <core/disasm/instructiondecoder.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kLongestInstruction = 5;

struct Walk {
    QList<std::uint16_t> starts;
    bool clean = true; // every byte on the way was an instruction
    bool landed = false;
};

Walk walk(const std::uint8_t* memory, std::uint16_t start, std::uint16_t pc, cpu::Cpu kind)
{
    Walk w;
    // Wider than an address, so that an instruction reaching past 0xFFFF ends the loop instead of
    // wrapping to 0.
    int at = start;
    while (at < pc) {
        w.starts << std::uint16_t(at);
        std::array<quint8, kLongestInstruction> bytes{};
        for (int i = 0; i < kLongestInstruction; ++i)
            bytes[size_t(i)] = memory[std::uint16_t(at + i)];
        const DecodedInstruction decoded =
            decodeInstruction(bytes.data(), kLongestInstruction, std::uint16_t(at), kind);
        if (!decoded.isValid())
            w.clean = false;
        // An invalid byte counts as one byte long, which keeps the walk moving.
        at += decoded.isValid() ? decoded.length : 1;
    }
    w.landed = at == pc;
    if (w.landed)
        w.starts << pc;
    return w;
}

} // namespace

QList<std::uint16_t> instructionStarts(
    const std::uint8_t* memory, std::uint16_t start, std::uint16_t pc, cpu::Cpu kind)
{
    if (start > pc || pc - start > 256)
        return {start};
    Walk w = walk(memory, start, pc, kind);
    return w.landed ? w.starts : QList<std::uint16_t>{start};
}

std::uint16_t disassemblyStartBefore(
    const std::uint8_t* memory, std::uint16_t pc, int before, cpu::Cpu kind)
{
    if (before <= 0)
        return pc;
    // Far enough back for `before` instructions of the longest kind, and as
    // much again for the decoding to fall into step.
    const int reach = std::min<int>(pc, 2 * before * kLongestInstruction);
    std::optional<Walk> best;
    for (int back = reach; back >= 1; --back) {
        Walk w = walk(memory, std::uint16_t(pc - back), pc, kind);
        if (!w.landed)
            continue;
        // The furthest landing start is kept until a clean one replaces it and ends the search.
        if (!best || (w.clean && !best->clean))
            best = std::move(w);
        if (best->clean)
            break;
    }
    if (!best)
        return pc;
    const qsizetype count = best->starts.size() - 1; // instructions ahead of PC
    // With 7 instructions ahead of PC and 4 wanted, index 3 is taken; with fewer than wanted, the
    // first.
    return best->starts[std::max<qsizetype>(0, count - before)];
}
