#include "nullhost.h"
#include "scratchfolder.h"
#include <QByteArray>
#include <core/emulator/systemcatalogue.h>
#include <cstddef>
#include <cstdint>

// The system catalogue "messbios.txt" in the program folder, read whole and
// line by line; the catalogue never holds more than its capacity.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    putScratchFile(QString::fromLatin1(SystemCatalogue::kFileName), data, size);
    SystemCatalogue catalogue;
    NullHost host;
    catalogue.learnMESSSystem(scratchFolder(), host);
    if (catalogue.count() > SystemCatalogue::kCapacity)
        __builtin_trap();
    catalogue.systemNames();
    catalogue.displayNames();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (SystemCatalogue::splitFields(bytes).size() > 3)
        __builtin_trap();
    return 0;
}
