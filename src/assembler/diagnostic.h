#pragma once
#include <string>

namespace zasm {

// One error or warning found in the source.
struct Diagnostic {
    std::string file; // the file as named on the command line or in the include directive
    int line = 0; // 1-based line in that file
    // The line of the main source file that leads to it: the line itself, or the include
    // directive through which the faulty file was read. The error file lists these, because
    // the IDE marks them in the main file's editor.
    int mainLine = 0;
    int column = 0; // 1-based column of the text at fault; 0 when not known
    bool warning = false; // reported, but the output is still written
    std::string message;
};

// "file:line: error: message" (or "file:line:column: ..." where the column is known), the form
// editors and the IDE's readout recognise; a warning says "warning:" instead.
inline std::string formatDiagnostic(const Diagnostic& d)
{
    std::string text = d.file + ":" + std::to_string(d.line);
    if (d.column > 0)
        text += ":" + std::to_string(d.column);
    text += d.warning ? ": warning: " : ": error: ";
    return text + d.message;
}

} // namespace zasm
