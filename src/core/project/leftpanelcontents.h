#pragma once
#include <QStringList>

// The fixed lists of the left panel, in the order they are shown. The panel
// is created with the first entry of each selected.

// Output objects; the empty first entry means no assembly is done.
QStringList outputObjectNames();
// The CPU names of the CPU table, in table order.
QStringList targetCpuNames();
// File types a result gets on the virtual disk; the first is empty.
QStringList fileTypeOnDiskNames();
// Disk formats: sides and tracks.
QStringList diskFormatNames();
// Disk type names; the first seven are the imgtool formats of the CoCo disks.
QStringList diskTypeNames();
// The disk imaging programs, at their imager index.
QStringList imagingProgramNames();
