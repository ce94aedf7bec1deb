#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// What a file on a disk holds, as Disk BASIC's directory says (its file type
// byte), or a folder of an OS-9 disk. `Other` is anything else imgtool shows.
enum class DiskFileType { Basic, Data, MachineCode, Text, Folder, Other };

// "BASIC", "data", "machine code", "text", "folder"; empty for Other.
QString diskFileTypeName(DiskFileType type);

// One line of a disk's directory.
struct DiskDirectoryEntry {
    QString name;
    qint64 size = 0;
    DiskFileType type = DiskFileType::Other;
    // Disk BASIC's ASCII flag: the file is plain text (an ASCII BASIC
    // listing, a text file) rather than bytes.
    bool ascii = false;
    // imgtool's attribute column as it stands ("2 B", "---wr-wr").
    QString attributes;
};

// A disk's directory as `imgtool dir` lists it: the files, and the free
// space it reports. `valid` is false when the output was not a directory
// listing at all (an error message instead); `fault` then holds that output.
struct DiskDirectory {
    bool valid = false;
    QString fault;
    QList<DiskDirectoryEntry> entries;
    qint64 freeBytes = -1;
};

// Reads `imgtool dir` output. Its table is laid out in fixed columns whose
// widths the line of dashes above the files gives (name, size, attributes,
// a last column of notes); the line after the closing dashes ends in
// "N bytes free".
DiskDirectory parseImgtoolDirectory(const QByteArray& output);

// Disk BASIC keeps files in granules of nine 256-byte sectors; every file,
// the empty one too, takes at least one.
constexpr qint64 kGranuleBytes = 2304;
constexpr qint64 kSectorBytes = 256;
qint64 granulesOf(qint64 size);
// OS-9 allocates sectors; shown for disks that are not Disk BASIC ones.
qint64 sectorsOf(qint64 size);
