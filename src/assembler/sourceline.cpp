/*
 * Cuts source text into lines and each line into label, word and operand without copying.
 * takeLine() steps through the text, splitSourceLine() divides one line, and operandField() finds
 * where its operand ends. The results are views, so the text they were cut from must outlive them.
 */
#include "sourceline.h"

#include "expression.h"

#include <algorithm>
#include <cstring>

namespace zasm {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// `pos` must not lie past the end, or the subtraction below wraps. After a last line without a
// line end it becomes size + 1, as "abc" gives 4, so test it before the next call.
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
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
        ++pos;
    return line;
}

SourceLine splitSourceLine(std::string_view line)
{
    SourceLine fields;
    const size_t n = line.size();
    if (n == 0 || line[0] == '*' || line[0] == ';') {
        fields.comment = true;
        return fields;
    }
    size_t i = 0;
    // Text in the first column is a label, ended by a blank or a colon: "loop:lda #1" gives
    // "loop", "lda" and "#1".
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
    // The size test leaves a lone ":" as the word. The colon must end the word, so an indented
    // "loop:lda" is not split.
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
    if (!word.empty() && (word[0] == ';' || word[0] == '*'))
        word = {};
    while (i < n && isBlank(line[i]))
        ++i;
    fields.word = word;
    fields.rest = line.substr(i);
    fields.operand = operandField(fields.rest);
    return fields;
}

std::string_view operandField(std::string_view rest)
{
    if (!rest.empty() && (rest[0] == ';'))
        return {};
    size_t k = 0;
    while (k < rest.size() && !isBlank(rest[k])) {
        // A character constant has no closing quote, so the character after the apostrophe is
        // taken with it, even a blank: "#'  note" gives "#' ".
        if (rest[k] == '\'') {
            k += 2;
        } else if (rest[k] == '"') {
            ++k;
            while (k < rest.size() && rest[k] != '"')
                ++k;
            ++k;
        } else {
            ++k;
        }
    }
    // An unclosed quote or a final apostrophe can carry k past the end; the field then takes all
    // of the text.
    return rest.substr(0, std::min(k, rest.size()));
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
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace zasm
