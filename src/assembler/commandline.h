#pragma once
#include "dialect.h"
#include "outputformats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zasm {

// What one run of the assembler is asked to do.
struct CommandLine {
    std::string source;
    std::string output; // empty: the source's stem with .bin, or .s19 for S-records
    OutputRequest outputRequest;
    bool cpu6309 = false;
    Dialect dialect = Dialect::Zasm09;
    std::vector<std::string>
        pragmaLists; // each --pragma value, applied in order over the dialect's
    bool listing = false;
    std::string listingFile; // empty: the output's stem with .lst
    bool listingCycles = false; // the listing with each instruction's cycles
    bool symbols = false;
    std::string symbolsFile; // empty: the output's stem with .sym
    bool reportErrors = false;
    std::string errorsFile = "Temp/errors.dat";
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> includeFolders;
    std::vector<std::pair<std::string, int64_t>> defines;
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error; // empty when the arguments were understood
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// LWASM's name of an output format (-f decb, raw, srec, os9), any case.
std::optional<OutputFormat> outputFormatNamed(std::string_view name);

// The output's name with another extension: "Files/game.bin" -> "Files/game.lst".
std::string replaceExtension(const std::string& path, const std::string& extension);

const char* helpText();

} // namespace zasm
