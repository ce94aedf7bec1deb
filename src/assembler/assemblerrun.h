#pragma once
#include "commandline.h"

#include <cstdio>

namespace zasm {

// One whole run: assemble, write the output and the reports, print the errors.
// Returns the exit code: 0 success, 1 errors in the source, 2 the run could not be done.
int runAssembler(const CommandLine& line, std::FILE* out, std::FILE* err);

} // namespace zasm
