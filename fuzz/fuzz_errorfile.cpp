#include <QBuffer>
#include <core/build/errorfile.h>
#include <cstddef>
#include <cstdint>

// The error file an assembler leaves: any bytes, any numbers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    uint64_t sum = 0;
    readErrorLines(buffer, [&](uint32_t line) { sum += line; });
    return int(sum & 0);
}
