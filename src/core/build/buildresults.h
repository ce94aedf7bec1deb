#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// A component the build ran its assembler on.
struct AssembledComponent {
    QString source; // the component's file, as its window names it
    QString output; // the output file the assembler was asked to write
    QDateTime started; // just before the assembler ran: what it wrote is not older
};

// What a build leaves for the emulator to mount. It is cleared when a build
// starts and kept after it until the next one, so that Start M.E.S.S. Mounted
// mounts what the last build made; before the first build it is empty.
struct BuildResults {
    // At least one disk image was (re-)created, or the destination disk of the
    // last loaded document is not the first entry: mount floppies, not a cartridge.
    bool disks_made = false;
    // File name (inside the project's Files folder) of the last assembled
    // or copied output: the cartridge image when no disks were made.
    QString last_output;
};

// The components the last build assembled, for what reads their listings.
struct AssembledComponents {
    // Counts the builds of the session; the list belongs to the last one.
    int build_number = 0;
    QList<AssembledComponent> components; // in build order
};
