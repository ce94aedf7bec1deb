#pragma once
#include <string>

namespace zasm {

// One error found in the source, or a warning: something that assembles but may not do what
// the author meant.
struct Diagnostic {
    std::string file; // the file as named on the command line or in the include directive
    int line = 0; // 1-based line in that file
    // The line of the main source file that leads to it: the line itself, or the include
    // directive through which the faulty file was read. The error file lists these, because
    // the IDE marks them in the main file's editor.
    int mainLine = 0;
    std::string message;
    bool warning = false; // a warning does not stop the output being written
};

// "file:line: error: message" (or "warning:"), the form editors and the IDE's readout recognise.
inline std::string formatDiagnostic(const Diagnostic& d)
{
    return d.file + ":" + std::to_string(d.line) + (d.warning ? ": warning: " : ": error: ") +
        d.message;
}

} // namespace zasm
