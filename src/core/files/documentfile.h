#pragma once
#include "files/safesave.h"
#include <QByteArray>
#include <QString>
#include <optional>

// Document files move whole and unchanged: no encoding, line-end or size
// conversion, every byte value 0-255 goes in and comes out as it was.

// The bytes of an existing regular file, or nothing when it cannot be opened
// or read to its end. A document half read would be saved back half.
std::optional<QByteArray> readDocumentFile(const QString& path);

// Writes a document file through the safe save: a failure at any point
// leaves the file that was there untouched. On failure returns false with
// the reason in `reason`.
inline bool writeDocumentFile(
    const QString& path, const QByteArray& bytes, QString* reason = nullptr)
{
    return saveFileSafely(path, bytes, reason);
}
inline bool writeDocumentFile(
    const QString& path, const ContentWriter& write, QString* reason = nullptr)
{
    return saveFileSafely(path, write, reason);
}
