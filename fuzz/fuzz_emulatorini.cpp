#include "nullhost.h"
#include "scratchfolder.h"
#include <QByteArray>
#include <QFile>
#include <core/emulator/emulatorini.h>
#include <cstddef>
#include <cstdint>

// The emulator's per-system configuration file, rewritten before each launch:
// rewriting it again changes nothing more, and the backup holds the lines
// as they were.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray once = commentOutMediaLines(bytes);
    if (commentOutMediaLines(once) != once)
        __builtin_trap();

    const QString file = putScratchFile(QStringLiteral("ini/coco3h.ini"), data, size);
    NullHost host;
    if (configureEmulatorIni(scratchFolder() + QStringLiteral("/ini"), QStringLiteral("coco3h"),
            host, QLatin1Char('/'))) {
        QFile rewritten(file);
        if (!rewritten.open(QIODevice::ReadOnly) || rewritten.readAll() != once)
            __builtin_trap();
    }
    return 0;
}
