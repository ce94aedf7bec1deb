#include "nullhost.h"
#include "scratchfolder.h"
#include <core/settings/inifile.h>
#include <core/shell/programstate.h>
#include <cstddef>
#include <cstdint>

// The settings file "zephra.ini" read over the defaults, then written text
// made from what was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    putScratchFile(QStringLiteral("zephra.ini"), data, size);
    ProgramState state;
    state.tools.program_folder = scratchFolder();
    NullHost host;
    readIni(state, host);
    iniFileText(state);
    return 0;
}
