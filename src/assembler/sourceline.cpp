/*
 * Cuts source text into lines and lines into fields. takeLine steps through the text by moving
 * pos, splitSourceLine takes one line apart, and operandField decides where its operand stops
 * under the given rules. The fields are views, not copies, so the text behind the line must
 * outlive them. Quotes are skipped with afterQuoted throughout, so a blank or parenthesis inside a
 * constant does not count.
 */
#include "sourceline.h"

#include "expression.h"
#include "operandtext.h"

#include <algorithm>
#include <cstring>

namespace zasm {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// pos must not be past the end of text, or the length left would wrap round. After a last line
// without a line end, pos is text.size() + 1, so the caller has to test it before calling again.
std::string_view takeLine(std::string_view text, size_t& pos)
{
    // Two plain byte searches, the second only within the line, are far
    // quicker than looking for either byte at once.
    const char* start = text.data() + pos;
    const size_t left = text.size() - pos;
    const void* lf = std::memchr(start, '\n', left);
    size_t length = lf ? size_t(static_cast<const char*>(lf) - start) : left;
    if (const void* cr = std::memchr(start, '\r', length))
        length = size_t(static_cast<const char*>(cr) - start);
    const size_t end = pos + length;
    const std::string_view line = text.substr(pos, length);
    pos = end + 1;
    // CR LF is one line end: in "a\r\nb" the line stops at 1, pos becomes 2, and this step moves
    // it to 3. Otherwise an empty line would appear between the two.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
        ++pos;
    return line;
}

SourceLine splitSourceLine(std::string_view line)
{
    return splitSourceLine(line, OperandRules{});
}

SourceLine splitSourceLine(std::string_view line, OperandRules rules)
{
    SourceLine fields;
    const size_t n = line.size();
    if (n == 0 || line[0] == '*' || line[0] == ';') {
        fields.comment = true;
        return fields;
    }
    size_t i = 0;
    // Text in the first column is a label, ended by a blank or a colon; the colon is skipped so
    // that "loop:lda" still yields the word lda.
    if (!isBlank(line[0])) {
        while (i < n && !isBlank(line[i]) && line[i] != ':')
            ++i;
        fields.label = line.substr(0, i);
        if (i < n && line[i] == ':')
            ++i;
    }
    while (i < n && isBlank(line[i]))
        ++i;
    size_t start = i;
    while (i < n && !isBlank(line[i]))
        ++i;
    std::string_view word = line.substr(start, i - start);
    // The size test keeps a lone colon from becoming an empty label. The word is then read afresh
    // from what follows.
    if (fields.label.empty() && word.size() > 1 && word.back() == ':') {
        // An indented label written with its colon.
        fields.label = word.substr(0, word.size() - 1);
        while (i < n && isBlank(line[i]))
            ++i;
        start = i;
        while (i < n && !isBlank(line[i]))
            ++i;
        word = line.substr(start, i - start);
    }
    // A comment after blanks or a label leaves no word, but rest and operand are still filled from
    // the text after it, so they mean something only when word is not empty.
    if (!word.empty() && (word[0] == ';' || word[0] == '*'))
        word = {};
    while (i < n && isBlank(line[i]))
        ++i;
    fields.word = word;
    fields.rest = line.substr(i);
    fields.operand = operandField(fields.rest, rules);
    return fields;
}

std::string_view operandField(std::string_view rest)
{
    return operandField(rest, OperandRules{});
}

namespace {

// The operand field where blanks may stand inside it: to a ';' (newsource), or to a blank
// outside parentheses (asm6809, a09).
std::string_view fieldWithBlanks(std::string_view rest, OperandRules rules)
{
    int depth = 0;
    size_t k = 0;
    size_t end = 0; // after the last part that is no blank: blanks before a comment are not kept
    while (k < rest.size()) {
        const char c = rest[k];
        if (isBlank(c)) {
            // With blanksInParentheses, "(a + b)*2 note" passes the blanks at depth 1 and stops at
            // the one after 2. An unmatched closing parenthesis makes depth negative, which counts
            // as outside.
            if (!rules.blanksToComment && (depth <= 0 || !rules.blanksInParentheses))
                break;
            ++k;
            continue;
        }
        if (c == '\'' || c == '"') {
            k = afterQuoted(rest, k, rules.pairConstants);
        } else if (c == ';' && rules.blanksToComment) {
            break;
        } else {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++k;
        }
        // Not reached for blanks, so "5 , x  ; note" under blanksToComment gives "5 , x" without
        // the blanks before the semicolon.
        end = k;
    }
    return rest.substr(0, end);
}

} // namespace

std::string_view operandField(std::string_view rest, OperandRules rules)
{
    if (!rest.empty() && (rest[0] == ';'))
        return {};
    if (rules.blanksInParentheses || rules.blanksToComment)
        return fieldWithBlanks(rest, rules);
    // Every line in zasm09 and LWASM: kept short, it runs on each of them.
    size_t k = 0;
    // Jumping over a whole constant keeps "#' " in one piece although its character is a blank.
    while (k < rest.size() && !isBlank(rest[k]))
        k = rest[k] == '\'' || rest[k] == '"' ? afterQuoted(rest, k, rules.pairConstants) : k + 1;
    return rest.substr(0, k);
}

// The result may view buffer, so it is valid only until buffer changes, and operand must not
// itself point into buffer, which is cleared first.
std::string_view withoutBlanks(std::string_view operand, std::string& buffer, OperandRules rules)
{
    if (operand.find_first_of(" \t") == std::string_view::npos)
        return operand;
    buffer.clear();
    size_t k = 0;
    while (k < operand.size()) {
        const char c = operand[k];
        if (c == '\'' || c == '"') {
            const size_t end = afterQuoted(operand, k, rules.pairConstants);
            buffer.append(operand.substr(k, end - k));
            k = end;
        } else if (isBlank(c)) {
            while (k < operand.size() && isBlank(operand[k]))
                ++k;
            // A run of blanks shrinks to one space between two symbol characters and vanishes
            // elsewhere, including at either end of the operand.
            if (!buffer.empty() && k < operand.size() && isSymbolChar(buffer.back()) &&
                isSymbolChar(operand[k]))
                buffer.push_back(' ');
        } else {
            buffer.push_back(c);
            ++k;
        }
    }
    return buffer;
}

bool endsInsideParentheses(std::string_view operand, std::string_view rest)
{
    // operand must be the start of rest, as its length is used to index the character that ended
    // it. For "(1 + 2)" the operand is "(1", a blank follows and depth ends at 1, so the answer is
    // true.
    if (operand.size() >= rest.size() || !isBlank(rest[operand.size()]))
        return false;
    int depth = 0;
    for (size_t k = 0; k < operand.size();) {
        const char c = operand[k];
        if (c == '\'' || c == '"') {
            k = afterQuoted(operand, k, false);
            continue;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        ++k;
    }
    return depth > 0;
}

bool validSymbol(std::string_view name)
{
    if (name.empty() || !isSymbolStart(name[0]))
        return false;
    for (char c : name)
        if (!isSymbolChar(c))
            return false;
    return true;
}

std::string_view unquoted(std::string_view text)
{
    // The size test keeps a single quote mark from serving as both ends, which would make the
    // length wrap round.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace zasm
