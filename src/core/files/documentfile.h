#pragma once
#include <QByteArray>
#include <QString>
#include <core/files/safesave.h>
#include <optional>

// Document files move whole and unchanged: no encoding, line-end or size
// conversion, every byte value 0-255 goes in and comes out as it was. They
// are written through saveFileSafely, which leaves the old file untouched
// on any failure.

// The bytes of an existing regular file, or nothing when it cannot be opened
// or read to its end. A document half read would be saved back half.
std::optional<QByteArray> readDocumentFile(const QString& path);
