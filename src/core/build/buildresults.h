#pragma once
#include <QString>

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
