#pragma once
#include "disks/diskdirectory.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs imgtool once and waits for it: the program and an argument list, no
// shell, its standard output and error together. imgtool ends with 0 on
// success and 255 on any error, which it names in its output.
struct ImgtoolResult {
    bool ok = false;
    QByteArray output;
    // imgtool's own words when it failed, or why it could not be started.
    QString failure;
};
ImgtoolResult runImgtool(const QString& program, const QStringList& arguments);

// Reads a disk's directory with `imgtool dir`. A failed run gives an invalid
// directory whose fault is imgtool's message.
DiskDirectory readDiskDirectory(
    const QString& program, const QString& diskType, const QString& image);
