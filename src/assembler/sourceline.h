#pragma once
#include "dialect.h"
#include "operandtext.h"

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

// How far the operand field runs. zasm09 and LWASM end it at the first blank outside quotes
// and character constants.
struct OperandRules {
    bool blanksInParentheses = false; // asm6809, a09: "(a + b)*2" is one operand
    bool blanksToComment = false; // LWASM's newsource: blanks inside, a ';' starts the comment
    bool pairConstants = false; // LWASM's "cc: an unclosed double quote holds two characters
};
inline OperandRules operandRules(Dialect dialect, const Pragmas& pragmas)
{
    OperandRules rules;
    rules.blanksInParentheses = dialect == Dialect::Asm6809 || dialect == Dialect::A09;
    rules.blanksToComment = pragmas.newSource;
    rules.pairConstants = readsPairConstants(dialect);
    return rules;
}

SourceLine splitSourceLine(std::string_view line); // by zasm09's rules
SourceLine splitSourceLine(std::string_view line, OperandRules rules);

// The line that starts at `pos` in `text`, without its line end, and `pos`
// moved to the start of the next one. A line ends at LF, CR LF or a CR alone:
// the CoCo's own text files end their lines with CR, and the editor shows each
// such line as a line of its own.
std::string_view takeLine(std::string_view text, size_t& pos);

// The operand field: up to the first blank outside quotes and character constants.
std::string_view operandField(std::string_view rest);
std::string_view operandField(std::string_view rest, OperandRules rules);

// The operand with the blanks that newsource allows taken out, outside quotes and character
// constants: "5 , x" reads as "5,x". A blank between two parts of names or numbers stays, so
// "1 2" is still refused rather than read as 12. Without blanks the operand itself is returned;
// otherwise the text is built in buffer.
std::string_view withoutBlanks(std::string_view operand, std::string& buffer, OperandRules rules);

// Whether the operand field ended at a blank inside parentheses, as in "(1 + 2)" read by
// zasm09's rules; rest is the text the operand came from.
bool endsInsideParentheses(std::string_view operand, std::string_view rest);

// Whether the name is a well-formed symbol.
bool validSymbol(std::string_view name);

// Whether a lower-case word is one of the directives (conditional ones included).
bool isDirective(std::string_view lowered);
// Every directive name, lower case, in no particular order.
std::vector<std::string_view> directiveNames();

// A file name operand, with or without double quotes.
std::string_view unquoted(std::string_view text);

} // namespace zasm
