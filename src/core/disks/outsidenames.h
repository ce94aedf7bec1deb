#pragma once
#include <QString>

class Host;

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

// Prints one readout line naming the refused value ("disk name",
// "output file name", "component name" as `what`) and returns false, or
// returns true for a name that may be used.
bool checkOutsideName(Host& host, const QString& what, const QString& name);

// The disk imaging program index read from a project must be one of the
// three programs; otherwise one readout line names it and false is returned.
bool checkImagerIndex(Host& host, int imagerIndex);
