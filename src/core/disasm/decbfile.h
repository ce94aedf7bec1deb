#pragma once
// The Disk BASIC binary file ("LOADM" format): records of 0x00, a 16-bit
// length, a 16-bit load address and the data, ended by 0xFF, 0x0000 and the
// 16-bit exec address.

#include <core/disasm/disassembly.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct DecbImage {
    // The memory the records fill, as runs of consecutive addresses in rising
    // order; a later record overwrites an earlier one, as loading does.
    QList<ImageSegment> segments;
    quint16 exec = 0;
};

// The image of a Disk BASIC binary file, or nothing with what is wrong in
// whatIsWrong (starting lower case, no full stop).
std::optional<DecbImage> parseDecbFile(const QByteArray& file, QString* whatIsWrong);
