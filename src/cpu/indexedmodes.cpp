/*
 * Translates 6809 and 6309 post-bytes to their meaning and back: indexed modes, register pair
 * codes, push and pull masks, and bit-instruction registers. The decoder tries the 5-bit offset
 * form first, then the W-based codes, then the general table; the encoder goes the other way with
 * the same base numbers and form codes. Small constant tables hold the codes, and nothing is kept
 * between calls. What has no code or name comes back as an empty optional, an empty string, -1 or
 * 0.
 */
#include <cpu/indexedmodes.h>

#include <array>
#include <cctype>

namespace cpu {

namespace {

// Lowers a but not b, so the second argument must already be lower case, as the tables and
// literals here are.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

// The position is the register number in bits 6 and 5 of the post-byte. The encoder's switch uses
// the same numbers 0 to 3, so both must change together.
constexpr IndexBase kBases[] = {IndexBase::X, IndexBase::Y, IndexBase::U, IndexBase::S};

// The low five bits of a post-byte with bit 7 set, by form; -1 where the form
// has no such code (Offset5, Extended and the W-based forms are handled apart).
int formBits(IndexForm form)
{
    switch (form) {
    case IndexForm::Increment1: return 0x0;
    case IndexForm::Increment2: return 0x1;
    case IndexForm::Decrement1: return 0x2;
    case IndexForm::Decrement2: return 0x3;
    case IndexForm::NoOffset: return 0x4;
    case IndexForm::AccumulatorB: return 0x5;
    case IndexForm::AccumulatorA: return 0x6;
    case IndexForm::AccumulatorE: return 0x7;
    case IndexForm::Offset8: return 0x8;
    case IndexForm::Offset16: return 0x9;
    case IndexForm::AccumulatorF: return 0xA;
    case IndexForm::AccumulatorD: return 0xB;
    case IndexForm::AccumulatorW: return 0xE;
    default: return -1;
    }
}

// The inverse of formBits for the low four bits. Offset8 and Offset16 stand twice, at 8 and 9 for
// a base register and at C and D for PC, which is why the decoder sets the base of the last two
// separately.
constexpr IndexForm kFormsByBits[16] = {IndexForm::Increment1, IndexForm::Increment2,
    IndexForm::Decrement1, IndexForm::Decrement2, IndexForm::NoOffset, IndexForm::AccumulatorB,
    IndexForm::AccumulatorA, IndexForm::AccumulatorE, IndexForm::Offset8, IndexForm::Offset16,
    IndexForm::AccumulatorF, IndexForm::AccumulatorD, IndexForm::Offset8, IndexForm::Offset16,
    IndexForm::AccumulatorW, IndexForm::Extended};

// The 6309's W-based forms: post-bytes 8F AF CF EF and their indirect forms
// 90 B0 D0 F0 (the slots of the non-existent [,R+]).
struct WForm {
    std::uint8_t direct;
    std::uint8_t indirect;
    IndexForm form;
};
constexpr WForm kWForms[] = {
    {0x8F, 0x90, IndexForm::NoOffset},
    {0xAF, 0xB0, IndexForm::Offset16},
    {0xCF, 0xD0, IndexForm::Increment2},
    {0xEF, 0xF0, IndexForm::Decrement2},
};

} // namespace

std::optional<IndexedMode> decodeIndexedPostByte(std::uint8_t postByte, Cpu cpu)
{
    IndexedMode mode;
    if (!(postByte & 0x80)) {
        mode.form = IndexForm::Offset5;
        mode.base = kBases[(postByte >> 5) & 3];
        // Bit 4 is the sign of the offset: 0x1F gives 31 - 32 = -1, 0x10 gives -16 and 0x0F gives
        // 15.
        mode.offset5 = (postByte & 0x10) ? int(postByte & 0x1F) - 32 : int(postByte & 0x0F);
        return mode;
    }
    const bool is6309 = cpu == Cpu::H6309;
    // Must come before the general table, where 8F would be taken for a wrong Extended code and 90
    // for an indirect ,X+, and both would be refused.
    for (const WForm& w : kWForms) {
        if (postByte == w.direct || postByte == w.indirect) {
            if (!is6309)
                return std::nullopt;
            mode.form = w.form;
            mode.base = IndexBase::W;
            mode.indirect = postByte == w.indirect;
            return mode;
        }
    }
    const int bits = postByte & 0x0F;
    mode.indirect = postByte & 0x10;
    mode.form = kFormsByBits[bits];
    mode.base = kBases[(postByte >> 5) & 3];
    // The register bits do not count here: 8C, AC, CC and EC all decode as an 8-bit offset from
    // PC, and the encoder writes 8C for that mode.
    if (bits == 0x0C || bits == 0x0D)
        mode.base = IndexBase::PC;
    switch (mode.form) {
    case IndexForm::Increment1:
    case IndexForm::Decrement1:
        if (mode.indirect)
            return std::nullopt;
        break;
    case IndexForm::AccumulatorE:
    case IndexForm::AccumulatorF:
    case IndexForm::AccumulatorW:
        if (!is6309)
            return std::nullopt;
        break;
    case IndexForm::Extended:
        // Only 9F is [n]; the others of the 1RR11111 family are no form here.
        if (postByte != 0x9F)
            return std::nullopt;
        mode.base = IndexBase::None;
        break;
    default: break;
    }
    return mode;
}

// Takes no processor, so a mode with a 6309-only form or base gets its byte too.
std::optional<std::uint8_t> encodeIndexedPostByte(const IndexedMode& mode)
{
    if (mode.base == IndexBase::W) {
        for (const WForm& w : kWForms)
            if (w.form == mode.form)
                return mode.indirect ? w.indirect : w.direct;
        return std::nullopt;
    }
    if (mode.form == IndexForm::Extended)
        return mode.indirect && mode.base == IndexBase::None ? std::optional<std::uint8_t>(0x9F)
                                                             : std::nullopt;
    int reg = -1;
    switch (mode.base) {
    case IndexBase::X: reg = 0; break;
    case IndexBase::Y: reg = 1; break;
    case IndexBase::U: reg = 2; break;
    case IndexBase::S: reg = 3; break;
    case IndexBase::PC:
        if (mode.form == IndexForm::Offset8)
            return std::uint8_t(0x8C | (mode.indirect ? 0x10 : 0));
        if (mode.form == IndexForm::Offset16)
            return std::uint8_t(0x8D | (mode.indirect ? 0x10 : 0));
        return std::nullopt;
    default: return std::nullopt;
    }
    if (mode.form == IndexForm::Offset5) {
        if (mode.indirect || mode.offset5 < -16 || mode.offset5 > 15)
            return std::nullopt;
        // The mask keeps the low five bits of the two's complement: -1 from Y is 1 << 5 | 0x1F =
        // 0x3F. Bit 7 stays clear, which marks this form.
        return std::uint8_t(reg << 5 | (mode.offset5 & 0x1F));
    }
    const int bits = formBits(mode.form);
    if (bits < 0)
        return std::nullopt;
    if (mode.indirect && (mode.form == IndexForm::Increment1 || mode.form == IndexForm::Decrement1))
        return std::nullopt;
    // For [,Y++] this is 0x80 | 0x20 | 0x10 | 0x1 = 0xB1.
    return std::uint8_t(0x80 | reg << 5 | (mode.indirect ? 0x10 : 0) | bits);
}

// The 5-bit offset lies in the post-byte itself and so counts 0 here.
int indexedExtraBytes(IndexForm form)
{
    switch (form) {
    case IndexForm::Offset8: return 1;
    case IndexForm::Offset16:
    case IndexForm::Extended: return 2;
    default: return 0;
    }
}

// Takes the cost of the form and adds 3 for indirection: [n,X] with a 16-bit offset costs 4 + 3 =
// 7 on the 6809 and 3 + 3 = 6 on the 6309.
int indexedExtraCycles(const IndexedMode& mode, Cpu cpu)
{
    const bool native = cpu == Cpu::H6309;
    int cycles = 0;
    // Handled apart because the same forms cost less from W than from another base in native mode:
    // 2 and not 3 for Offset16, 1 and not 2 for Increment2.
    if (mode.base == IndexBase::W) {
        switch (mode.form) {
        case IndexForm::Offset16: cycles = 2; break;
        case IndexForm::Increment2:
        case IndexForm::Decrement2: cycles = 1; break;
        default: cycles = 0; break;
        }
        return cycles + (mode.indirect ? 3 : 0);
    }
    switch (mode.form) {
    case IndexForm::Offset5:
    case IndexForm::Offset8:
    case IndexForm::AccumulatorA:
    case IndexForm::AccumulatorB:
    case IndexForm::AccumulatorE:
    case IndexForm::AccumulatorF: cycles = 1; break;
    case IndexForm::NoOffset: cycles = 0; break;
    case IndexForm::Offset16:
        cycles = mode.base == IndexBase::PC ? (native ? 3 : 5) : (native ? 3 : 4);
        break;
    case IndexForm::AccumulatorD: cycles = native ? 2 : 4; break;
    case IndexForm::AccumulatorW: cycles = native ? 1 : 4; break;
    case IndexForm::Increment1:
    case IndexForm::Decrement1: cycles = native ? 1 : 2; break;
    case IndexForm::Increment2:
    case IndexForm::Decrement2: cycles = native ? 2 : 3; break;
    // The count already includes the indirection that belongs to this form, so it returns before
    // the 3 is added.
    case IndexForm::Extended: return native ? 4 : 5;
    }
    return cycles + (mode.indirect ? 3 : 0);
}

namespace {
constexpr std::array<std::string_view, 16> kPairNames = {
    "d", "x", "y", "u", "s", "pc", "w", "v", "a", "b", "cc", "dp", "0", "0", "e", "f"};
}

std::string_view pairRegisterName(int code, Cpu cpu)
{
    if (code < 0 || code > 15)
        return {};
    // Codes 8 to 11 (a, b, cc, dp) lie between the 6309's own and exist on both processors.
    const bool only6309 = code == 6 || code == 7 || code >= 12;
    if (only6309 && cpu != Cpu::H6309)
        return {};
    return kPairNames[code];
}

// Gives the first match, so "0" is 12 although code 13 has the same name; a 13 turned into its
// name and back becomes 12.
int pairRegisterCode(std::string_view name)
{
    if (sameName(name, "z"))
        return 12;
    for (int code = 0; code < 16; ++code)
        if (sameName(name, kPairNames[code]))
            return code;
    return -1;
}

namespace {
struct ListBit {
    std::string_view name;
    std::uint8_t bit;
};
constexpr ListBit kListBits[] = {{"cc", 0x01}, {"a", 0x02}, {"b", 0x04}, {"dp", 0x08}, {"x", 0x10},
    {"y", 0x20}, {"u", 0x40}, {"pc", 0x80}};
} // namespace

std::uint8_t registerListBit(std::string_view name, bool userStack)
{
    if (sameName(name, "d"))
        return 0x06;
    // Bit 6 is the other stack pointer: u in a system-stack list, s in a user one.
    if (sameName(name, userStack ? "s" : "u"))
        return 0x40;
    // A stack pointer is not in its own list. Without this test the table below would give u bit 6
    // in a user-stack list.
    if (sameName(name, userStack ? "u" : "s"))
        return 0;
    for (const ListBit& entry : kListBits)
        if (sameName(name, entry.name))
            return entry.bit;
    return 0;
}

// Walks the table from bit 0 up, so the mask alone decides the order and d does not appear: 0x06
// gives "a,b". A mask of 0 gives an empty text.
std::string registerListText(std::uint8_t mask, bool userStack)
{
    std::string text;
    for (const ListBit& entry : kListBits) {
        if (!(mask & entry.bit))
            continue;
        if (!text.empty())
            text += ',';
        text += entry.bit == 0x40 ? (userStack ? "s" : "u") : entry.name;
    }
    return text;
}

namespace {
constexpr std::string_view kBitRegisters[] = {"cc", "a", "b"};
}

std::string_view bitRegisterName(int code)
{
    return code >= 0 && code < 3 ? kBitRegisters[code] : std::string_view();
}

// The result is the plain code 0 to 2, not yet shifted to its place in the post-byte.
int bitRegisterCode(std::string_view name)
{
    for (int code = 0; code < 3; ++code)
        if (sameName(name, kBitRegisters[code]))
            return code;
    return -1;
}

} // namespace cpu
