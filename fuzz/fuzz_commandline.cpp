#include <QString>
#include <core/shell/commandline.h>
#include <cstddef>
#include <cstdint>

// Command lines are made from profile templates and project values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList words = splitCommandLine(line);
    const QString first = firstCommandLineArgument(line);
    (void)words;
    (void)first;
    return 0;
}
