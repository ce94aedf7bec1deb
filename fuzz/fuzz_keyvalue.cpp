#include <QByteArray>
#include <core/text/keyvaluetokens.h>
#include <cstddef>
#include <cstdint>

// The line form every settings, project and profile file shares; each value
// read from bytes is written back as the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& raw : splitLines(bytes)) {
        const QString line = QString::fromLatin1(raw);
        keyValueTokens(line);
        keyValueTokens(line, 2);
        splitQuotedTokens(line, u",", 10);
        parseUnsigned32(line);
        parseSigned32(line);
        if (fileBytesOfText(textFromFileBytes(raw)) != raw)
            __builtin_trap();
    }
    return 0;
}
