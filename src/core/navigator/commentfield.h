#pragma once
#include <cstddef>
#include <string_view>

// Where the assembler's comment field begins on a source line: 0 for a whole-line comment,
// the line's length when the line has none. What follows the operand is a comment, and so is
// what follows a label alone or an instruction that takes no operand. The editor colours '*'
// as a comment only from there on, since inside an operand it multiplies or names the
// location counter.
size_t commentFieldStart(std::string_view line);
