#pragma once
#include <QString>

class Host;
struct DiskImager;

// Names a project gives to outside programs: disk names become image paths
// under Disks, output file names paths under Files, component names the
// assembler's source argument. A project may come from someone else, so a
// name must not lead out of those folders or break the command line it is
// quoted into. The build checks every name with these before it composes a
// command from it.

// Why `name` may not reach an outside program; empty when it may. Refused:
// a folder separator ("/" or "\"), "..", a drive colon, a double quote and
// control characters. The empty name is the caller's own case and passes.
QString outsideNameFault(const QString& name);

// An output file name may lie in a sub-folder of Files ("bin\game.bin"):
// refused are what relativeNameFault refuses (an absolute or drive path, a
// ".." folder), a double quote and control characters.
QString outputNameFault(const QString& name);

// Prints one readout line naming the refused value ("disk name",
// "output file name", "component name" as `what`) and returns false, or
// returns true for a name that may be used.
bool checkOutsideName(Host& host, const QString& what, const QString& name);
// The same for an output file name, by outputNameFault.
bool checkOutputName(Host& host, const QString& name);

// imgtool takes the disk type as one word of its command: only a type of the
// fixed list (isKnownDiskType) may reach it. Anything else is named in one
// readout line and false is returned. decb and os9 take no disk type, so for
// them every value passes.
bool checkDiskType(Host& host, const DiskImager& imager, const QString& diskType);

// The disk imaging program index read from a project must be one of the
// three programs; otherwise one readout line names it and false is returned.
bool checkImagerIndex(Host& host, int imagerIndex);
