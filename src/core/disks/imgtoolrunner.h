#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <core/disks/diskdirectory.h>
#include <functional>

// Runs imgtool once, the way every outside program of a build runs
// (ChildRunner): the program and an argument list, no shell, its standard
// output and error together, and a stop that ends it with every program it
// started. imgtool ends with 0 on success and 255 on any error, which it
// names in its output.
struct ImgtoolResult {
    bool ok = false;
    bool stopped = false; // ended because stopping was asked for
    QByteArray output;
    // imgtool's own words when it failed, or why it could not be started.
    QString failure;
};

// `stop` is asked every few tens of milliseconds while imgtool runs and ends
// it when it answers true; `output` gets imgtool's output as it comes. Without
// a stop, a run that has not ended after a minute has hung and is ended: a
// disk is at most a few hundred kilobytes.
ImgtoolResult runImgtool(const QString& program, const QStringList& arguments,
    const std::function<bool()>& stop = {},
    const std::function<void(const QByteArray&)>& output = {});

// Reads a disk's directory with `imgtool dir`. A failed run gives an invalid
// directory whose fault is imgtool's message.
DiskDirectory readDiskDirectory(
    const QString& program, const QString& diskType, const QString& image);

// The directory `imgtool dir` gave in `run`, or an invalid one whose fault
// says why there is none.
DiskDirectory diskDirectoryOfRun(const ImgtoolResult& run);
