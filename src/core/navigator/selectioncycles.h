#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <assembler/localnames.h>

// The cycles a run of source lines takes: each instruction line is encoded
// by the bundled assembler's own encoder and counted from the instruction
// table, so that the form counted is the form the build makes.
struct CycleSum {
    int instructions = 0;
    int minimum = 0;
    int maximum = 0;
    // TFM instructions among them: each takes three cycles more per byte it moves.
    int transfers = 0;
    // Lines with an instruction that does not assemble (a 6309 one for a
    // 6809, a malformed operand): they count nothing.
    int uncounted = 0;
    // Some form (direct or extended, the size of an offset) depends on a
    // value that is not known until a build: the range covers both.
    bool formsVary = false;
    // Some counted lines lie in an if block whose condition is not known
    // until a build; lines in blocks known to be left out count nothing.
    bool conditionsVary = false;
};

// The cycles of lines `first` to `last` (from 0) of a source text, on the
// 6309 in native mode when `cpu6309`. Values are taken from `values` (a
// build's symbols) and from the equ lines of the text, wherever they stand;
// the direct page is the one the last setdp before the lines sets. Lines in
// if blocks the assembler leaves out count nothing.
// Local names follow the rules of the source's dialect.
CycleSum sumCycles(const QByteArray& text, int first, int last, bool cpu6309,
    const QHash<QByteArray, qint64>& values = {}, const zasm::SourceRules& rules = {});

// What the editor shows beside a selection: "11 cycles in 4 instructions",
// with the processor's name and a line for each thing that makes the count
// a range. Empty when the lines hold no instruction.
QString cycleSumText(const CycleSum& sum, bool cpu6309);
