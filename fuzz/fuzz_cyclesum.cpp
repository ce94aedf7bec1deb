#include <core/navigator/selectioncycles.h>
#include <cstddef>
#include <cstdint>

// The cycle sum of whatever an editor holds: every line, both processors,
// the first line chosen by the input's first byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const int first = data[0] % 8;
    for (const bool cpu6309 : {false, true})
        cycleSumText(sumCycles(text, first, first + 64, cpu6309), cpu6309);
    return 0;
}
