#include <QByteArray>
#include <core/disasm/decbfile.h>
#include <cstddef>
#include <cstdint>

// A Disk BASIC binary file imported into the disassembler.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString whatIsWrong;
    parseDecbFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &whatIsWrong);
    return 0;
}
