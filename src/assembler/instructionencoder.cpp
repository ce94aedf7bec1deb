/*
 * Turns one mnemonic and its operand text into machine code in the context's image. encode gathers
 * the mnemonic's usable table rows by addressing mode in m_rows, and the modes found there, with
 * the operand's first character, pick the handler that reads the text. Where a short and a long
 * form both exist, the handler proposes a level and sizeLevel of the context has the last word.
 * Handlers report syntax errors before they emit, while values out of range are mostly reported
 * and still emitted, so the instruction keeps its length. Relative offsets are measured from the
 * image's counter, which ties them to the order of emission.
 */
#include "instructionencoder.h"

#include "operandtext.h"

#include <string>

namespace zasm {

namespace {

// Both bounds are included. The test runs on the 64-bit value, before a cast to one or two bytes
// drops the upper bits.
bool fits(int64_t v, int64_t low, int64_t high)
{
    return v >= low && v <= high;
}

// The register part of an indexed operand: leading minus signs, a name, trailing plus signs.
struct IndexRegister {
    // None also marks text that names no register, which encodeIndexed turns into an error.
    cpu::IndexBase base = cpu::IndexBase::None;
    bool relative = false; // pcr: the offset is a target address
    int decrement = 0;
    int increment = 0;
};

// Strips and counts the signs at both ends, then compares what is left: --x gives decrement 2 and
// base X, y+ gives increment 1 and base Y. Any number of signs, even on both sides, gets through
// here; encodeIndexed rejects the bad combinations.
IndexRegister parseIndexRegister(std::string_view text)
{
    IndexRegister r;
    while (!text.empty() && text.front() == '-') {
        ++r.decrement;
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '+') {
        ++r.increment;
        text.remove_suffix(1);
    }
    if (equalsNoCase(text, "x"))
        r.base = cpu::IndexBase::X;
    else if (equalsNoCase(text, "y"))
        r.base = cpu::IndexBase::Y;
    else if (equalsNoCase(text, "u"))
        r.base = cpu::IndexBase::U;
    else if (equalsNoCase(text, "s"))
        r.base = cpu::IndexBase::S;
    else if (equalsNoCase(text, "w"))
        r.base = cpu::IndexBase::W;
    else if (equalsNoCase(text, "pc"))
        r.base = cpu::IndexBase::PC;
    else if (equalsNoCase(text, "pcr")) {
        // pc and pcr share one base; only the relative flag tells an offset taken as written from
        // a target address.
        r.base = cpu::IndexBase::PC;
        r.relative = true;
    }
    return r;
}

// A leading < or > forces the short or the long form.
int forcedSize(std::string_view& text)
{
    // Returns -1 for short, 1 for long and 0 for no prefix, and removes the prefix from the
    // caller's text so that the rest can be evaluated. Only one character is taken, so of a << the
    // second sign would remain.
    if (!text.empty() && text.front() == '<') {
        text.remove_prefix(1);
        return -1;
    }
    if (!text.empty() && text.front() == '>') {
        text.remove_prefix(1);
        return 1;
    }
    return 0;
}

} // namespace

// True only when every row of the mnemonic is inherent. An unknown mnemonic gives false, and rows
// for the 6309 count whatever processor is selected.
bool InstructionEncoder::takesNoOperand(std::string_view mnemonic)
{
    const auto rows = cpu::findMnemonic(mnemonic);
    if (rows.empty())
        return false;
    for (const Row* r : rows)
        if (r->mode != Mode::Inherent)
            return false;
    return true;
}

// A page of 0 means there is no prefix byte. Size estimates made before emission repeat this rule
// as (page ? 2 : 1) and must change along with it.
void InstructionEncoder::emitOpcode(const Row& r)
{
    if (r.page)
        m_ctx.image.putByte(r.page);
    m_ctx.image.putByte(r.opcode);
}

// Returns false only for a mnemonic that is not in the table. Once it is found the result is true
// even if an error was reported, so true does not mean that bytes were emitted.
bool InstructionEncoder::encode(std::string_view mnemonic, std::string_view operand)
{
    const auto rows = cpu::findMnemonic(mnemonic);
    if (rows.empty())
        return false;
    // The rows outlive a call, and handlers are chosen by which entries are set, so one left from
    // the previous instruction would select a wrong form.
    for (auto& r : m_rows)
        r = nullptr;
    m_has6309Only = false;
    bool any = false;
    for (const Row* r : rows) {
        // The row is skipped, not refused, because the same mnemonic may have other rows that the
        // 6809 does know. Only when none is left does the error below follow.
        if (r->only6309 && !m_ctx.cpu6309) {
            m_has6309Only = true;
            continue;
        }
        m_rows[static_cast<int>(r->mode)] = r;
        any = true;
    }
    const std::string name(mnemonic);
    if (!any) {
        m_ctx.error("'" + name + "' is a 6309 instruction (assemble with --6309)");
        return true;
    }
    // Looks at all rows of the mnemonic, including those skipped above for the selected processor.
    bool inherentOnly = true;
    for (const Row* r : rows)
        inherentOnly = inherentOnly && r->mode == Mode::Inherent;
    // With nothing but inherent rows the opcode is emitted whatever the operand holds. If other
    // modes exist, the inherent form is taken only for an empty operand.
    if (const Row* r = row(Mode::Inherent); r && (operand.empty() || inherentOnly)) {
        emitOpcode(*r);
        return true;
    }
    // The code below reads operand.front(), which needs at least one character.
    if (operand.empty()) {
        m_ctx.error("'" + name + "' needs an operand");
        return true;
    }
    // The special modes come before the test for '#', since a memory-immediate operand also begins
    // with '#' and would otherwise end up in encodeImmediate, which finds no row for it.
    if (const Row* r = row(Mode::RegisterPair)) {
        encodeRegisterPair(*r, operand);
    } else if (const Row* r = row(Mode::RegisterList)) {
        encodeRegisterList(*r, operand);
    } else if (row(Mode::Relative8) || row(Mode::Relative16)) {
        encodeRelative(mnemonic, operand);
    } else if (const Row* r = row(Mode::BitDirect)) {
        encodeBit(*r, operand);
    } else if (row(Mode::MemoryImmediateDirect) || row(Mode::MemoryImmediateIndexed) ||
        row(Mode::MemoryImmediateExtended)) {
        encodeMemoryImmediate(mnemonic, operand);
    } else if (row(Mode::TransferIncrementBoth) || row(Mode::TransferDecrementBoth) ||
        row(Mode::TransferIncrementSource) || row(Mode::TransferIncrementDestination)) {
        encodeTransfer(mnemonic, operand);
    } else if (operand.front() == '#') {
        encodeImmediate(mnemonic, operand.substr(1));
    } else {
        encodeMemory(mnemonic, operand, row(Mode::Direct), row(Mode::Extended), row(Mode::Indexed));
    }
    return true;
}

// The row that exists sets the width; the text decides nothing. Each range joins the signed and
// the unsigned one, so for a byte both -1 and 255 are accepted and give $FF.
void InstructionEncoder::encodeImmediate(std::string_view mnemonic, std::string_view text)
{
    const Row* r8 = row(Mode::Immediate8);
    const Row* r16 = row(Mode::Immediate16);
    const Row* r32 = row(Mode::Immediate32);
    const Row* r = r8 ? r8 : r16 ? r16 : r32;
    if (!r) {
        m_ctx.error("'" + std::string(mnemonic) + "' has no immediate mode");
        return;
    }
    const ExpressionResult v = m_ctx.evaluate(text);
    // From here on the instruction gets its full length, even if the value is out of range or
    // still unknown, so the addresses after it do not shift.
    emitOpcode(*r);
    if (r == r8) {
        if (v.known && !fits(v.value, -128, 255))
            m_ctx.error("immediate value " + std::to_string(v.value) + " does not fit in a byte");
        m_ctx.image.putByte(static_cast<uint8_t>(v.value));
    } else if (r == r16) {
        if (v.known && !fits(v.value, -32768, 65535))
            m_ctx.error("immediate value " + std::to_string(v.value) + " does not fit in 16 bits");
        m_ctx.image.emit16(static_cast<uint32_t>(v.value));
    } else {
        if (v.known && !fits(v.value, -2147483648LL, 4294967295LL))
            m_ctx.error("immediate value " + std::to_string(v.value) + " does not fit in 32 bits");
        // The high word goes first: $12345678 is emitted as $1234, then $5678, since emit16 uses
        // only the low 16 bits of its argument.
        m_ctx.image.emit16(static_cast<uint32_t>(v.value >> 16));
        m_ctx.image.emit16(static_cast<uint32_t>(v.value));
    }
}

// The rows are parameters so that encodeMemoryImmediate can pass those of its own modes. A
// negative immediate means there is none; otherwise that byte goes between the opcode and the
// address. The text must not be empty.
void InstructionEncoder::encodeMemory(std::string_view mnemonic, std::string_view text,
    const Row* direct, const Row* extended, const Row* indexed, int immediate)
{
    const std::string name(mnemonic);
    // A bracket or a separator makes the operand indexed; everything else is a plain address.
    if (text.front() == '[' || hasSeparator(text, m_ctx.dialect)) {
        if (!indexed) {
            m_ctx.error("'" + name + "' has no indexed mode");
            return;
        }
        if (text.front() == '[') {
            if (text.back() != ']') {
                m_ctx.error("']' expected in '" + std::string(text) + "'");
                return;
            }
            encodeIndexed(*indexed, text.substr(1, text.size() - 2), true, immediate);
        } else {
            encodeIndexed(*indexed, text, false, immediate);
        }
        return;
    }
    if (!direct && !extended) {
        m_ctx.error("'" + name + "' has no direct or extended mode");
        return;
    }
    const int force = forcedSize(text);
    const ExpressionResult v = m_ctx.evaluate(text);
    if (v.known && !fits(v.value, -32768, 65535))
        m_ctx.error("address " + std::to_string(v.value) + " is out of range");
    // Compares the high byte of the address with the direct page: with dp $20, $2045 is in the
    // page and its low byte $45 is enough.
    const bool inPage = ((v.value >> 8) & 0xFF) == m_ctx.dp;
    // A prefix wins over everything. With both forms at hand, level 1 is proposed for a known
    // address outside the page or when longForUnknown asks for it, level 0 otherwise. With one
    // form only, that one is used.
    bool useDirect;
    if (force < 0)
        useDirect = true;
    else if (force > 0)
        useDirect = false;
    else if (direct && extended)
        useDirect = m_ctx.sizeLevel((v.known && !inPage) || longForUnknown(v) ? 1 : 0) == 0;
    else
        useDirect = direct != nullptr;
    // Reached by a '<' on a mnemonic that has only the extended form; the test below catches the
    // opposite case.
    if (useDirect && !direct) {
        m_ctx.error("'" + name + "' has no direct mode");
        return;
    }
    if (!useDirect && !extended) {
        m_ctx.error("'" + name + "' has no extended mode");
        return;
    }
    emitOpcode(useDirect ? *direct : *extended);
    if (immediate >= 0)
        m_ctx.image.putByte(static_cast<uint8_t>(immediate));
    if (useDirect) {
        // A direct address outside the page can still get here, for instance through '<'. Values
        // from 0 to 255 pass with any dp, as they are taken for the offset within the page.
        if (v.known && !inPage && !fits(v.value, 0, 255))
            m_ctx.error("address " + hex4(v.value) + " is outside the direct page " +
                hex4(m_ctx.dp << 8).substr(0, 3));
        m_ctx.image.putByte(static_cast<uint8_t>(v.value));
    } else {
        m_ctx.image.emit16(static_cast<uint32_t>(v.value));
    }
}

// Works out the form, the value and the number of bytes after the post-byte first and emits at the
// end, so the errors that return leave no partial instruction. The text comes without its
// brackets; indirect tells whether there were any.
void InstructionEncoder::encodeIndexed(
    const Row& r, std::string_view text, bool indirect, int immediate)
{
    using cpu::IndexForm;
    const auto parts = splitOperand(text, m_ctx.dialect);
    cpu::IndexedMode mode;
    mode.indirect = indirect;
    if (parts.size() == 1) {
        // [address]: the only indexed form without a register.
        const ExpressionResult v = m_ctx.evaluate(parts[0]);
        mode.form = IndexForm::Extended;
        mode.base = cpu::IndexBase::None;
        emitOpcode(r);
        if (immediate >= 0)
            m_ctx.image.putByte(static_cast<uint8_t>(immediate));
        m_ctx.image.putByte(*cpu::encodeIndexedPostByte(mode));
        m_ctx.image.emit16(static_cast<uint32_t>(v.value));
        return;
    }
    if (parts.size() != 2) {
        m_ctx.error("malformed indexed operand '" + std::string(text) + "'");
        return;
    }
    // Empty for operands such as ,x or ,y++.
    std::string_view offset = parts[0];
    IndexRegister reg = parseIndexRegister(parts[1]);
    // LWASM's pcaspcr: sources written for assemblers that take ,pc for ,pcr.
    if (reg.base == cpu::IndexBase::PC && m_ctx.pragmas.pcAsPcr)
        reg.relative = true;
    if (reg.base == cpu::IndexBase::None) {
        m_ctx.error("'" + std::string(parts[1]) + "' is no index register");
        return;
    }
    if (reg.base == cpu::IndexBase::W && !m_ctx.cpu6309) {
        m_ctx.error("indexing by W needs the 6309 (assemble with --6309)");
        return;
    }
    mode.base = reg.base;
    // Stays at 0 for forms that evaluate nothing, which is what gives ,pc its zero offset byte.
    ExpressionResult value;
    int width = 0; // bytes after the post-byte
    bool pcRelative = false;
    // Rejects an offset together with signs (5,x+), signs on both sides, more than two of them,
    // and pc. Whether the form may be indirect is left to encodeIndexedPostByte.
    if (reg.increment || reg.decrement) {
        if (!offset.empty() || (reg.increment && reg.decrement) || reg.increment > 2 ||
            reg.decrement > 2 || reg.base == cpu::IndexBase::PC) {
            m_ctx.error("malformed indexed operand '" + std::string(text) + "'");
            return;
        }
        mode.form = reg.increment == 1 ? IndexForm::Increment1
            : reg.increment == 2       ? IndexForm::Increment2
            : reg.decrement == 1       ? IndexForm::Decrement1
                                       : IndexForm::Decrement2;
    } else if (offset.empty()) {
        // pcRelative stays false here, so even ,pcr emits the plain 0 and not a distance to
        // address 0.
        if (reg.base == cpu::IndexBase::PC) {
            mode.form = IndexForm::Offset8; // ,pc and ,pcr: offset 0, the next instruction
            width = 1;
        } else {
            mode.form = IndexForm::NoOffset;
        }
    } else if (offset.size() == 1 && reg.base != cpu::IndexBase::PC &&
        std::string_view("abdefwABDEFW").find(offset[0]) != std::string_view::npos) {
        // A single one of these letters is the accumulator, even if a symbol has the same name.
        // With pc as the base the letter is evaluated as an expression instead.
        switch (lowerChar(offset[0])) {
        case 'a': mode.form = IndexForm::AccumulatorA; break;
        case 'b': mode.form = IndexForm::AccumulatorB; break;
        case 'd': mode.form = IndexForm::AccumulatorD; break;
        case 'e': mode.form = IndexForm::AccumulatorE; break;
        case 'f': mode.form = IndexForm::AccumulatorF; break;
        default: mode.form = IndexForm::AccumulatorW; break;
        }
        if (!m_ctx.cpu6309 && mode.form != IndexForm::AccumulatorA &&
            mode.form != IndexForm::AccumulatorB && mode.form != IndexForm::AccumulatorD) {
            m_ctx.error("the E, F and W offsets need the 6309 (assemble with --6309)");
            return;
        }
    } else {
        // << forces the offset inside the post-byte, which only a zero offset needs: 0,x
        // itself takes the faster form without an offset, as 6809 assemblers do.
        const bool fiveBit = offset.size() > 1 && offset[0] == '<' && offset[1] == '<';
        // Only the first '<' goes here; forcedSize takes the second and returns -1. With a pc
        // base, << therefore acts like a single '<'.
        if (fiveBit)
            offset.remove_prefix(1);
        const int force = forcedSize(offset);
        value = m_ctx.evaluate(offset);
        if (reg.base == cpu::IndexBase::PC) {
            pcRelative = reg.relative;
            // Instruction end with a one-byte offset: here + opcode + immediate + post-byte + 1.
            const int64_t here = m_ctx.image.pc() + (r.page ? 2 : 1) + (immediate >= 0 ? 1 : 0);
            // Example: with a one-byte opcode at $1000 and no immediate, here is $1001 and the
            // short form ends at $1003, so a target of $1010 gives 13. This only serves the choice
            // of size; the final offset is computed after the post-byte is out.
            const int64_t off8 = pcRelative ? value.value - (here + 2) : value.value;
            int level;
            if (force < 0)
                level = 0;
            else if (force > 0)
                level = 1;
            else
                level = m_ctx.sizeLevel(
                    (value.known && !fits(off8, -128, 127)) || longForUnknown(value) ? 1 : 0);
            width = level == 0 ? 1 : 2;
            mode.form = level == 0 ? IndexForm::Offset8 : IndexForm::Offset16;
        } else if (reg.base == cpu::IndexBase::W) {
            // W has only the 16-bit offset and the form without one, which a zero offset
            // takes: the same bytes, two fewer and faster.
            const bool zero = value.known && value.value == 0;
            // Only '>' is binding for W; after '<' the choice still goes through sizeLevel.
            const int level = force > 0
                ? 1
                : m_ctx.sizeLevel(zero || (!value.known && !longForUnknown(value)) ? 0 : 1);
            mode.form = level == 0 ? IndexForm::NoOffset : IndexForm::Offset16;
            width = level == 0 ? 0 : 2;
        } else {
            const int64_t v = value.value;
            const bool zero = value.known && v == 0;
            // LWASM (index0tonone) and a09 read an offset written as the digit 0 as the 5-bit
            // zero offset; 00 or an expression giving 0 is the form without an offset.
            const bool literalZero = offset == "0" && force == 0 && !fiveBit &&
                (m_ctx.pragmas.index0ToNone || (m_ctx.dialect == Dialect::A09 && !indirect));
            // The levels count offset bytes: 0 none, 1 one, 2 two. So 5,x needs 0, but [5,x] needs
            // 1 because an indirect form has no 5-bit offset; 100,x needs 1, and 200,x needs 2
            // because the byte is signed.
            int needed = 2;
            if (value.known && fits(v, -16, 15) && (!indirect || zero))
                needed = 0;
            else if (value.known && fits(v, -128, 127))
                needed = 1;
            else if (!value.known)
                needed = longForUnknown(value) ? 2 : indirect ? 1 : 0;
            // The order matters: << also leaves force at -1, so it must be tested before '<'. A
            // single '<' means one offset byte even for a small value, as in <5,x.
            int level;
            if (literalZero)
                level = indirect ? 1 : 0;
            else if (fiveBit && !indirect)
                level = 0;
            else if (force < 0)
                level = 1;
            else if (force > 0)
                level = 2;
            else
                level = m_ctx.sizeLevel(needed);
            // Level 0 is the offset in the post-byte or, for zero, no offset at all; an
            // indirect form has only the latter.
            if (level == 0 && indirect && !zero)
                level = 1;
            mode.form = level == 0 ? IndexForm::Offset5
                : level == 1       ? IndexForm::Offset8
                                   : IndexForm::Offset16;
            // Without a register-only form here, 0,x would keep a 5-bit zero. An unknown value
            // never counts as zero, so it stays a 5-bit offset.
            if (level == 0 && zero && !fiveBit && !literalZero)
                mode.form = IndexForm::NoOffset;
            width = level;
            if (level == 0)
                mode.offset5 = static_cast<int>(v);
            // This one returns without emitting, as in <<20,x, where 20 is above the limit of 15.
            // The two checks below report and go on, which keeps the length.
            if (fiveBit && (indirect || (value.known && !fits(v, -16, 15)))) {
                m_ctx.error(indirect ? "an indirect offset cannot be 5 bits"
                                     : "offset " + std::to_string(v) + " does not fit in 5 bits");
                return;
            }
            if (value.known && level == 1 && !fits(v, -128, 127))
                m_ctx.error("offset " + std::to_string(v) + " does not fit in 8 bits");
            if (value.known && level == 2 && !fits(v, -32768, 65535))
                m_ctx.error("offset " + std::to_string(v) + " does not fit in 16 bits");
        }
    }
    // An empty result means the chosen form, base and indirection do not go together.
    const auto post = cpu::encodeIndexedPostByte(mode);
    if (!post) {
        m_ctx.error("no such indexed form: '" + std::string(text) + "'");
        return;
    }
    emitOpcode(r);
    if (immediate >= 0)
        m_ctx.image.putByte(static_cast<uint8_t>(immediate));
    m_ctx.image.putByte(*post);
    int64_t out = value.value;
    if (pcRelative) {
        // The counter now stands behind the post-byte, so adding the width gives the address of
        // the next instruction, from which the offset counts. In the example at $1000 the target
        // $1010 gives 13 with one byte and 12 with two. Reading the counter any earlier would make
        // the offset wrong.
        const int64_t end = m_ctx.image.pc() + width;
        out = value.value - end;
        if (value.known && width == 1 && !fits(out, -128, 127))
            m_ctx.error("offset " + std::to_string(out) + " does not fit in 8 bits");
    } else if (reg.base == cpu::IndexBase::PC && value.known && width == 1 &&
        !fits(out, -128, 127)) {
        // With plain pc the value is itself the offset. The other bases had their ranges checked
        // above.
        m_ctx.error("offset " + std::to_string(out) + " does not fit in 8 bits");
    }
    if (width == 1)
        m_ctx.image.putByte(static_cast<uint8_t>(out));
    else if (width == 2)
        m_ctx.image.emit16(static_cast<uint32_t>(out));
}

void InstructionEncoder::encodeRelative(std::string_view mnemonic, std::string_view text)
{
    const Row* shortRow = row(Mode::Relative8);
    const Row* longRow = row(Mode::Relative16);
    if (shortRow && !longRow) {
        // A short branch borrows the row of its long counterpart, bra that of lbra, so '>' or a
        // distant target can lengthen it. If no such row exists the branch stays short.
        const std::string longName = "l" + std::string(mnemonic);
        longRow = cpu::findInstruction(longName, Mode::Relative16);
    }
    const int force = forcedSize(text);
    const ExpressionResult v = m_ctx.evaluate(text);
    const int64_t pc = m_ctx.image.pc();
    // A mnemonic with only a long row ignores both prefixes.
    bool useLong;
    if (!shortRow)
        useLong = true;
    else if (force < 0 || !longRow)
        useLong = false;
    else if (force > 0)
        useLong = true;
    else {
        // The short form ends one byte after its opcode: bra at $1000 ends at $1002, so it reaches
        // $1081 (127) at most. An unknown target proposes the short form.
        const int64_t off8 = v.value - (pc + (shortRow->page ? 2 : 1) + 1);
        useLong = m_ctx.sizeLevel(v.known && !fits(off8, -128, 127) ? 1 : 0) == 1;
    }
    const Row& r = useLong ? *longRow : *shortRow;
    emitOpcode(r);
    const int64_t end = m_ctx.image.pc() + (useLong ? 2 : 1);
    const int64_t offset = v.value - end;
    // No range check is needed, as the offset wraps at 16 bits: a three-byte branch at $F000 to
    // $1000 emits $1FFD, and $F003 + $1FFD is $1000 again modulo $10000.
    if (useLong) {
        m_ctx.image.emit16(static_cast<uint32_t>(offset));
    } else {
        if (v.known && !fits(offset, -128, 127))
            m_ctx.error("branch target out of range (offset " + std::to_string(offset) + ")");
        m_ctx.image.putByte(static_cast<uint8_t>(offset));
    }
}

// Returns -1 after reporting the error itself, so callers just stop. A register that has a code
// but no name on the 6809 is one that needs the 6309.
int InstructionEncoder::pairCode(std::string_view name)
{
    const int code = cpu::pairRegisterCode(name);
    if (code < 0) {
        m_ctx.error("'" + std::string(name) + "' is no register");
        return -1;
    }
    if (!m_ctx.cpu6309 && cpu::pairRegisterName(code, cpu::Cpu::M6809).empty()) {
        m_ctx.error("register '" + std::string(name) + "' needs the 6309 (assemble with --6309)");
        return -1;
    }
    return code;
}

void InstructionEncoder::encodeRegisterPair(const Row& r, std::string_view text)
{
    const auto parts = splitOperand(text, m_ctx.dialect);
    if (parts.size() != 2) {
        m_ctx.error("two registers expected, separated by a comma");
        return;
    }
    // Both names are looked up before the test, so two wrong registers give two errors.
    const int from = pairCode(parts[0]);
    const int to = pairCode(parts[1]);
    if (from < 0 || to < 0)
        return;
    // The 6809 mixes an 8-bit and a 16-bit register in ways no program relies on.
    if (!m_ctx.cpu6309 && cpu::isWideRegister(from) != cpu::isWideRegister(to)) {
        m_ctx.error("registers '" + std::string(parts[0]) + "' and '" + std::string(parts[1]) +
            "' differ in size");
        return;
    }
    emitOpcode(r);
    // The source goes in the high four bits and the destination in the low four: tfr a,b with
    // codes 8 and 9 gives $89.
    m_ctx.image.putByte(static_cast<uint8_t>(from << 4 | to));
}

void InstructionEncoder::encodeRegisterList(const Row& r, std::string_view text)
{
    // Bit 1 of the opcode is set in $36 and $37 but clear in $34 and $35, the forms for the S
    // stack. It is passed on because the registers allowed in the list depend on the stack.
    const bool userStack = (r.opcode & 0x02) != 0; // pshu 36, pulu 37
    uint8_t mask = 0;
    for (std::string_view name : splitOperand(text, m_ctx.dialect)) {
        const uint8_t bit = cpu::registerListBit(name, userStack);
        if (!bit) {
            m_ctx.error("'" + std::string(name) + "' cannot be pushed or pulled here");
            return;
        }
        // The order of the names does not matter and a repeated one changes nothing: a,b,x gives
        // $02 | $04 | $10 = $16.
        mask |= bit;
    }
    emitOpcode(r);
    m_ctx.image.putByte(mask);
}

void InstructionEncoder::encodeBit(const Row& r, std::string_view text)
{
    const auto parts = splitOperand(text, m_ctx.dialect);
    if (parts.size() != 4) {
        m_ctx.error("register, two bit numbers and a direct address expected");
        return;
    }
    const int reg = cpu::bitRegisterCode(parts[0]);
    if (reg < 0) {
        m_ctx.error("'" + std::string(parts[0]) + "' is not cc, a or b");
        return;
    }
    const ExpressionResult first = m_ctx.evaluate(parts[1]);
    const ExpressionResult second = m_ctx.evaluate(parts[2]);
    if ((first.known && !fits(first.value, 0, 7)) || (second.known && !fits(second.value, 0, 7))) {
        m_ctx.error("bit numbers go from 0 to 7");
        return;
    }
    std::string_view address = parts[3];
    // The prefix is removed and its result ignored, since this instruction has only a direct
    // address.
    forcedSize(address);
    const ExpressionResult a = m_ctx.evaluate(address);
    if (a.known && !fits(a.value, 0, 255) && ((a.value >> 8) & 0xFF) != m_ctx.dp)
        m_ctx.error("address " + hex4(a.value) + " is outside the direct page");
    emitOpcode(r);
    // Register code in bits 7-6, first bit number in 5-3, second in 2-0: code 1 with bits 5 and 2
    // gives $40 | $28 | $02 = $6A. The masks keep a value that is not known yet from spilling into
    // its neighbours.
    m_ctx.image.putByte(
        static_cast<uint8_t>(reg << 6 | (first.value & 7) << 3 | (second.value & 7)));
    m_ctx.image.putByte(static_cast<uint8_t>(a.value));
}

void InstructionEncoder::encodeMemoryImmediate(std::string_view mnemonic, std::string_view text)
{
    if (text.front() != '#') {
        m_ctx.error(
            "'" + std::string(mnemonic) + "' needs an immediate byte first: #value,address");
        return;
    }
    // The byte and the address are separated by a comma or, as Hitachi writes it, a semicolon.
    size_t split = std::string_view::npos;
    // The semicolon is tried first because the address may hold a comma of its own: #1;5,x must
    // split before 5,x and not before x.
    for (char separator : {';', ','}) {
        const auto parts = splitOperand(text, m_ctx.dialect, separator);
        if (parts.size() > 1) {
            // The length of the first part serves as the position of the separator, so that part
            // has to span everything from the '#' on.
            split = parts[0].size();
            break;
        }
    }
    if (split == std::string_view::npos) {
        m_ctx.error("an address is expected after the immediate byte");
        return;
    }
    // Skips the '#': for #$0F,$40 the split is 4, the value text is $0F and the address starts at
    // position 5.
    const ExpressionResult v = m_ctx.evaluate(text.substr(1, split - 1));
    if (v.known && !fits(v.value, -128, 255))
        m_ctx.error("immediate value " + std::to_string(v.value) + " does not fit in a byte");
    const std::string_view address = text.substr(split + 1);
    if (address.empty()) {
        m_ctx.error("an address is expected after the immediate byte");
        return;
    }
    // The cast to an unsigned byte turns -1 into 255, so encodeMemory cannot mistake a negative
    // immediate for none.
    encodeMemory(mnemonic, address, row(Mode::MemoryImmediateDirect),
        row(Mode::MemoryImmediateExtended), row(Mode::MemoryImmediateIndexed),
        static_cast<uint8_t>(v.value));
}

void InstructionEncoder::encodeTransfer(std::string_view mnemonic, std::string_view text)
{
    const auto parts = splitOperand(text, m_ctx.dialect);
    if (parts.size() != 2) {
        m_ctx.error("two registers expected, such as x+,y+");
        return;
    }
    // Cuts a trailing sign off the name and stores it in sign, or 0 if there is none.
    auto side = [](std::string_view p, char& sign) {
        sign = 0;
        if (!p.empty() && (p.back() == '+' || p.back() == '-')) {
            sign = p.back();
            p.remove_suffix(1);
        }
        return p;
    };
    char s1, s2;
    const std::string_view n1 = side(parts[0], s1);
    const std::string_view n2 = side(parts[1], s2);
    // The pair of signs selects the mode, and with it the row and opcode; combinations not listed,
    // such as r,r-, are errors.
    Mode mode;
    if (s1 == '+' && s2 == '+')
        mode = Mode::TransferIncrementBoth;
    else if (s1 == '-' && s2 == '-')
        mode = Mode::TransferDecrementBoth;
    else if (s1 == '+' && s2 == 0)
        mode = Mode::TransferIncrementSource;
    else if (s1 == 0 && s2 == '+')
        mode = Mode::TransferIncrementDestination;
    else {
        m_ctx.error("'" + std::string(mnemonic) + "' moves r+,r+ or r-,r- or r+,r or r,r+");
        return;
    }
    // Uses the plain lookup and not pairCode, so an unknown name and an unsuitable register end in
    // the same message.
    const int from = cpu::pairRegisterCode(n1);
    const int to = cpu::pairRegisterCode(n2);
    if (!cpu::isTransferRegister(from) || !cpu::isTransferRegister(to)) {
        m_ctx.error("'" + std::string(mnemonic) + "' moves between d, x, y, u and s only");
        return;
    }
    const Row* r = row(mode);
    if (!r) {
        m_ctx.error("no such form of '" + std::string(mnemonic) + "'");
        return;
    }
    emitOpcode(*r);
    // The byte holds only the two registers, packed as in encodeRegisterPair; the direction of
    // each side is in the opcode.
    m_ctx.image.putByte(static_cast<uint8_t>(from << 4 | to));
}

} // namespace zasm
