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
    // Under zasm09's rules, when the text stops being an expression at something another
    // dialect reads (a comparison, '.' as the counter): which one, and how to choose it.
    std::string hint;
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

// Evaluates an expression at the start of text by the rules of the context's dialect.
// zasm09: C-like precedence, unary + - ~, then * / %, + -, << >>, &, ^, |, with parentheses.
// Numbers are decimal, $hex or 0x hex, %binary or 0b binary, 'c characters; * alone is the
// location counter.
// LWASM: unary + - ~ ^ (^ is the complement); * / % \ (\ divides too); + -; << >>;
// & | ^ ! (! is or) on one level; && || below; each level groups from the left. Numbers also
// &decimal, @octal, 0FFh hex, 17q / 17o octal, 101b binary, "cc two characters.
// asm6809 and a09: zasm09's operators with comparisons < <= > >= == != (1 true, 0 false)
// between the shifts and &, then && ||; blanks are allowed inside parentheses.
// In every dialect but zasm09, '.' alone is the location counter.
// Parsing stops at the first character that cannot continue the expression (a comma, a
// closing bracket, a blank); consumed tells how many characters were used.
ExpressionResult evaluateExpression(
    std::string_view text, SymbolContext& context, size_t* consumed = nullptr);

} // namespace zasm
