#include <QByteArray>
#include <core/build/erroroutputscanner.h>
#include <cstddef>
#include <cstdint>

// A profile's asm_error_pattern (the first line) matched against an
// assembler's output (the rest), fed in uneven pieces as a pipe delivers it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return 0;
    ErrorOutputScanner scanner(QString::fromLatin1(bytes.left(end)), QStringLiteral("hello.asm"));
    const QByteArray output = bytes.mid(end + 1);
    int hits = 0;
    const auto found = [&](const ErrorOutputScanner::Hit&) { ++hits; };
    qsizetype at = 0;
    qsizetype piece = 1;
    while (at < output.size()) {
        scanner.feed(output.mid(at, piece), found);
        at += piece;
        piece = piece * 3 % 17 + 1;
    }
    scanner.finish(found);
    return 0;
}
