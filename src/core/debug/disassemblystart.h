#pragma once
#include <cpu/instructiontable.h>

#include <QList>

#include <cstdint>

// Where a disassembly that shows `before` instructions ahead of PC begins.
// Code has no marks of where instructions start, so, as debuggers do, starts
// further and further back are tried and the one is taken whose instructions,
// decoded one after the other, land exactly on PC: the furthest such start,
// since a run of decoded instructions falls into step with the real ones the
// longer it is. Starts that decode a byte that is no instruction are taken
// only when no other lands on PC. PC itself when nothing before it does.
std::uint16_t disassemblyStartBefore(
    const std::uint8_t* memory, std::uint16_t pc, int before, cpu::Cpu kind);

// The address of each instruction from `start` up to and including `pc`
// (just `start` when it does not land on `pc` within 256 bytes).
QList<std::uint16_t> instructionStarts(
    const std::uint8_t* memory, std::uint16_t start, std::uint16_t pc, cpu::Cpu kind);
