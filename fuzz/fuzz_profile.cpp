/*
 * Writes the input as an assembler profile, has the profile list read its folder, and turns each
 * slot found back into file bytes.
 */
#include "nullhost.h"
#include "scratchfolder.h"
#include <core/build/assemblerprofiles.h>
#include <core/build/profilefile.h>
#include <cstddef>
#include <cstdint>

// An assembler profile "zephraconfig.ini" in an assemblers folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    putScratchFile(QStringLiteral("Assemblers/Any/zephraconfig.ini"), data, size);
    AssemblerProfiles profiles;
    NullHost host;
    profiles.addAssemblers(scratchFolder() + QStringLiteral("/Assemblers"), host);
    // The second bound keeps the slot index below the capacity however many names there are.
    for (int slot = 0; slot < profiles.names().size() && slot < AssemblerProfiles::kCapacity;
         ++slot)
        profileFileBytes(profiles.slot(slot));
    return 0;
}
