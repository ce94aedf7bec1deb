#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <core/recovery/recoveredplace.h>
#include <core/recovery/recoveryrecord.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A recovery file as a crash, a full disk or a person may have left it. What
// reads as a record writes back into bytes that read as the same record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<RecoveryRecord> record = readRecoveryFileBytes(bytes);
    if (!record)
        return 0;
    const std::optional<RecoveryRecord> again = readRecoveryFileBytes(recoveryFileBytes(*record));
    if (!again || again->path != record->path || again->kind != record->kind ||
        again->text != record->text || again->changed != record->changed)
        std::abort();
    // The place shown and used for the path is canonical: no "." or ".."
    // part is left to hide where it leads.
    const RecoveredPlace place = recoveredPlace(record->path, {QStringLiteral("/nonexistent")});
    if (place.kind != RecoveredPlace::Kind::Untitled) {
        const QStringList parts = QDir::fromNativeSeparators(place.path).split(u'/');
        if (parts.contains(QStringLiteral(".")) || parts.contains(QStringLiteral("..")))
            std::abort();
    }
    return 0;
}
