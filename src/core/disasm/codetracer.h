#pragma once
// Following a 6809/6309 program's flow from its entry points through a 64 KB
// memory map: branches, jumps and calls whose targets are known, and the
// fall-through after every instruction that can go on. What is reached is
// code; the rest is left for data.

#include <cpu/instructiontable.h>

#include <QList>

#include <vector>

namespace codetracer {

enum Mark : quint8 {
    kReached = 1, // a byte of an instruction the flow reaches
    kStart = 2, // the first byte of such an instruction
};

// memory holds 0x10000 bytes; usable says which of them are image bytes the
// flow may run through (a byte marked as data is not). The result has one
// Mark set per address.
std::vector<quint8> trace(const quint8* memory, const std::vector<bool>& usable,
    const QList<quint16>& entries, cpu::Cpu cpu);

} // namespace codetracer
