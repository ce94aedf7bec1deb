#pragma once
// The post-byte rules shared by decoding and encoding: indexed addressing,
// register codes of TFR/EXG and the 6309 register-to-register operations,
// PSH/PUL register masks and the registers of the 6309 bit instructions.

#include <cpu/instructiontable.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cpu {

// The register an indexed post-byte works from.
enum class IndexBase : std::uint8_t { X, Y, U, S, W, PC, None };

enum class IndexForm : std::uint8_t {
    Offset5, // n,R with a signed 5-bit offset inside the post-byte
    NoOffset, // ,R
    Offset8, // n,R with a signed byte after the post-byte
    Offset16, // n,R with a 16-bit offset after the post-byte
    AccumulatorA, // A,R
    AccumulatorB, // B,R
    AccumulatorD, // D,R
    AccumulatorE, // E,R (6309)
    AccumulatorF, // F,R (6309)
    AccumulatorW, // W,R (6309)
    Increment1, // ,R+
    Increment2, // ,R++
    Decrement1, // ,-R
    Decrement2, // ,--R
    Extended, // [n]: only indirect, base None
};

struct IndexedMode {
    IndexForm form = IndexForm::NoOffset;
    IndexBase base = IndexBase::X; // PC for the n,PCR forms
    bool indirect = false;
    int offset5 = 0; // the offset of Offset5, -16 to 15
};

// What an indexed post-byte means, or nothing when it is no valid form on
// that processor (,R+ and ,-R have no indirect form; the W forms and E, F, W
// offsets are the 6309's).
std::optional<IndexedMode> decodeIndexedPostByte(std::uint8_t postByte, Cpu cpu = Cpu::H6309);

// The post-byte of a mode, or nothing when the combination does not exist.
std::optional<std::uint8_t> encodeIndexedPostByte(const IndexedMode& mode);

// Bytes after the post-byte: 0, 1 or 2.
int indexedExtraBytes(IndexForm form);

// Cycles the indexed form adds to an instruction's base count.
int indexedExtraCycles(const IndexedMode& mode, Cpu cpu);

// Register names of TFR/EXG and the 6309 register-to-register operations by
// their 4-bit code: d x y u s pc w v a b cc dp 0 0 e f. Empty when the code
// is no register on that processor (w, v, 0, e and f are the 6309's).
std::string_view pairRegisterName(int code, Cpu cpu = Cpu::H6309);
// The code of a register name (any case; "z" is also the zero register), or -1.
int pairRegisterCode(std::string_view name);
// True for the 16-bit registers (codes 0 to 7); 8-bit ones are 8 to 15.
inline bool isWideRegister(int code)
{
    return code >= 0 && code < 8;
}

// TFM moves bytes between d, x, y, u and s only (codes 0 to 4).
inline bool isTransferRegister(int code)
{
    return code >= 0 && code <= 4;
}

// The mask bits of one register (any case) in a PSHS/PULS post-byte, where bit
// 6 is u, or in a PSHU/PULU post-byte (userStack), where bit 6 is s; "d" is a
// and b together. 0 when the name is no register of that list.
std::uint8_t registerListBit(std::string_view name, bool userStack);
// The register list of a post-byte in push/pull order: "cc,a,b,dp,x,y,u,pc".
std::string registerListText(std::uint8_t mask, bool userStack);

// The register of a 6309 bit instruction's post-byte (bits 7-6): cc, a, b;
// code 3 is no register.
std::string_view bitRegisterName(int code);
int bitRegisterCode(std::string_view name);

} // namespace cpu
