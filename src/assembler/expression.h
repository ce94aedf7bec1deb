#pragma once
#include "dialect.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zasm {

// What an expression needs from the assembler around it: symbol values and the location counter.
class SymbolContext {
public:
    struct Lookup {
        int64_t value = 0;
        bool known = false; // defined in this pass, or in the previous one (a forward reference)
    };
    virtual ~SymbolContext() = default;
    // The rules the source is read with; the pragmas are those in force at the line being read.
    Dialect dialect = Dialect::Zasm09;
    Pragmas pragmas;
    virtual Lookup lookupSymbol(std::string_view name) = 0;
    virtual int64_t locationCounter() const = 0;
};

struct ExpressionResult {
    int64_t value = 0;
    // False while any symbol in it is not defined yet; the value is then a guess (0 for the
    // unknown part) that a later pass corrects.
    bool known = true;
    std::string error; // empty when the text was a well-formed expression
    std::string undefinedSymbol; // the first symbol that has no value at all
};

// Whether c may stand in a symbol name; names do not begin with a digit.
inline bool isSymbolChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '.' || c == '@' || c == '?' || c == '$';
}
inline bool isSymbolStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '@' ||
        c == '?';
}

// Evaluates an expression at the start of text with C-like precedence:
// unary + - ~, then * / %, + -, << >>, &, ^, |, with parentheses. Numbers are decimal,
// $hex or 0x hex, %binary or 0b binary, 'c characters; * alone is the location counter.
// Parsing stops at the first character that cannot continue the expression (a comma, a
// closing bracket, a blank); consumed tells how many characters were used.
ExpressionResult evaluateExpression(
    std::string_view text, SymbolContext& context, size_t* consumed = nullptr);

} // namespace zasm
