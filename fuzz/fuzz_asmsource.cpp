#include <assembler/assembler.h>
#include <assembler/sourcefiles.h>
#include <cstddef>
#include <cstdint>
#include <string>

// The bundled assembler reading a whole source, with a listing. The first byte chooses how it
// reads: the dialect (its two low bits), the processor (6309 or 6809) and the pragmas that
// change how a line is read (newsource, nosymbolcase, condundefzero), so every dialect's reader
// is fuzzed; the rest is the source.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr zasm::Dialect kDialects[] = {
        zasm::Dialect::Zasm09, zasm::Dialect::Lwasm, zasm::Dialect::Asm6809, zasm::Dialect::A09};
    const uint8_t how = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    zasm::SourceFiles files;
    files.addMemoryFile("main.asm", text);
    zasm::AssemblyOptions options;
    options.dialect = kDialects[how & 3];
    options.pragmas = zasm::defaultPragmas(options.dialect);
    options.cpu6309 = (how & 4) != 0;
    options.pragmas.newSource ^= (how & 8) != 0;
    options.pragmas.symbolCase ^= (how & 16) != 0;
    options.pragmas.condUndefZero ^= (how & 32) != 0;
    options.listing = true;
    zasm::Assembler assembler(files, options);
    assembler.assemble("main.asm");
    assembler.symbols();
    return 0;
}
