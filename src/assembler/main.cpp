// zasm09: the 6809/6309 assembler that ships with the IDE, run by it like any outside
// assembler through its profile.
#include "assemblerrun.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const zasm::ParsedCommandLine parsed = zasm::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zasm09: %s\n", parsed.error.c_str());
        return 2;
    }
    return zasm::runAssembler(parsed.line, stdout, stderr);
}
