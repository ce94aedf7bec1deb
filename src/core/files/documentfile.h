#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// Document files move whole and unchanged: no encoding, line-end or size
// conversion, every byte value 0-255 goes in and comes out as it was.

// The bytes of an existing regular file, or nothing when it cannot be opened
// or read to its end. A document half read would be saved back half.
std::optional<QByteArray> readDocumentFile(const QString& path);

// Hands the content to the file being written, in one piece or many. False
// (or a fault thrown) stops the writing as a failure.
using ContentWriter = std::function<bool(QIODevice& file)>;

// Writes a document file so that a failure at any point leaves the file that
// was there untouched: the content goes to a temporary file in the same
// folder, which replaces the old file only after all of it was written and
// flushed. An existing file that may not be written to (read-only) is not
// replaced either. On failure returns false with the reason in `reason`.
bool writeDocumentFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
bool writeDocumentFile(const QString& path, const ContentWriter& write, QString* reason = nullptr);
