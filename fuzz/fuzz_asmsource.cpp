/*
 * Runs the input as an in-memory main.asm through a complete assembly, once per processor, then
 * asks for the symbols. Nothing is compared, so an input fails by crashing, hanging or tripping a
 * sanitizer.
 */
#include "assembler.h"
#include "sourcefiles.h"
#include <cstddef>
#include <cstdint>
#include <string>

// The bundled assembler reading a whole source, both processors, with a listing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool cpu6309 : {false, true}) {
        zasm::SourceFiles files;
        files.addMemoryFile("main.asm", text);
        zasm::AssemblyOptions options;
        options.cpu6309 = cpu6309;
        options.listing = true;
        zasm::Assembler assembler(files, options);
        assembler.assemble("main.asm");
        assembler.symbols();
    }
    return 0;
}
