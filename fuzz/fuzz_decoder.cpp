/*
 * Decodes at each offset of the input under both processors and traps when a valid instruction's
 * length is below one or runs past the bytes left.
 */
#include <QString>
#include <core/disasm/instructiondecoder.h>
#include <cstddef>
#include <cstdint>

// Every position of any bytes decodes, for both processors, within the bytes given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const cpu::Cpu cpu : {cpu::Cpu::M6809, cpu::Cpu::H6309}) {
        for (size_t at = 0; at < size; ++at) {
            const DecodedInstruction decoded =
                decodeInstruction(data + at, qsizetype(size - at), quint16(at), cpu);
            if (!decoded.isValid())
                continue;
            if (decoded.length < 1 || size_t(decoded.length) > size - at)
                __builtin_trap();
            mnemonicText(decoded);
            // The label lookup names even addresses and gives odd ones an empty name.
            operandText(decoded, [](quint16 a) { return a & 1 ? QString() : QStringLiteral("L"); });
        }
    }
    return 0;
}
