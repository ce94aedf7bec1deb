#pragma once
#include <QDateTime>
#include <QString>

// What a file looked like when the program last read or wrote it: whether
// it was there, its size and the time of its last change. A later look that
// differs means someone else changed, replaced or removed it since.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` now (through links); an empty path or a
// missing file gives the stamp of no file.
FileStamp fileStampOf(const QString& path);
