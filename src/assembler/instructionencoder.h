#pragma once
#include "assemblycontext.h"

#include <cpu/indexedmodes.h>
#include <cpu/instructiontable.h>

#include <string_view>

namespace zasm {

// Turns one instruction line (mnemonic and operand field) into bytes through the shared
// 6809/6309 instruction table, choosing direct or extended addressing, short or long
// branches and the smallest indexed offset unless the source forces a form.
class InstructionEncoder {
public:
    explicit InstructionEncoder(AssemblyContext& context) : m_ctx(context) { }

    // False when the mnemonic is no instruction; otherwise the bytes are emitted and any
    // fault is reported to the context.
    bool encode(std::string_view mnemonic, std::string_view operand);

    // True for a mnemonic whose every form is inherent: the rest of its line is a comment.
    static bool takesNoOperand(std::string_view mnemonic);

private:
    using Row = cpu::Instruction;
    using Mode = cpu::AddressingMode;

    void emitOpcode(const Row& row);
    void encodeImmediate(std::string_view mnemonic, std::string_view text);
    void encodeMemory(std::string_view mnemonic, std::string_view text, const Row* direct,
        const Row* extended, const Row* indexed, int immediate = -1);
    void encodeIndexed(const Row& row, std::string_view text, bool indirect, int immediate = -1);
    void encodeRelative(std::string_view mnemonic, std::string_view text);
    void encodeRegisterPair(const Row& row, std::string_view text);
    void encodeRegisterList(const Row& row, std::string_view text);
    void encodeBit(const Row& row, std::string_view text);
    void encodeMemoryImmediate(std::string_view mnemonic, std::string_view text);
    void encodeTransfer(std::string_view mnemonic, std::string_view text);
    int pairCode(std::string_view name);

    const Row* row(Mode mode) const { return m_rows[static_cast<int>(mode)]; }
    // LWASM's forwardrefmax: an operand whose value is not known yet takes the largest form,
    // which later passes keep.
    bool longForUnknown(const ExpressionResult& v) const
    {
        return !v.known && m_ctx.pragmas.forwardRefMax;
    }

    AssemblyContext& m_ctx;
    const Row* m_rows[32] = {};
    bool m_has6309Only = false;
};

} // namespace zasm
