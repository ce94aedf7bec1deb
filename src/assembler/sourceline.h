#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zasm {

// The fields of one source line as the assembler reads them. Tools that look at source
// without assembling it (the editor's symbol index) split lines with the same rules.
struct SourceLine {
    std::string_view label; // without its colon
    std::string_view word; // mnemonic or directive, as written
    std::string_view rest; // everything after the word's blanks: operand and comment
    std::string_view operand; // the operand field of rest
    bool comment = false; // a whole-line comment or an empty line
};

SourceLine splitSourceLine(std::string_view line);

// The line that starts at `pos` in `text`, without its line end, and `pos`
// moved to the start of the next one. A line ends at LF, CR LF or a CR alone:
// the CoCo's own text files end their lines with CR, and the editor shows each
// such line as a line of its own.
std::string_view takeLine(std::string_view text, size_t& pos);

// The operand field: up to the first blank outside quotes and character constants.
std::string_view operandField(std::string_view rest);

// Whether the name is a well-formed symbol.
bool validSymbol(std::string_view name);

// Whether a lower-case word is one of the directives (conditional ones included).
bool isDirective(std::string_view lowered);
// Every directive name, lower case, in no particular order.
std::vector<std::string_view> directiveNames();

// A file name operand, with or without double quotes.
std::string_view unquoted(std::string_view text);

} // namespace zasm
