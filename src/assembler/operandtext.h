#pragma once
#include "dialect.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zasm {

// Whether a dialect reads "cc, LWASM's two-character constant: a double quote and the two
// characters after it, which needs no closing quote.
inline bool readsPairConstants(Dialect dialect)
{
    return dialect == Dialect::Lwasm;
}

// Where the character constant or quoted text that opens at text[open] (a ' or a ") ends: the
// position after it, never past the text. Every reader that must not end a field or split a
// list inside quotes asks here, so that all of them end a quote where the expression reader
// does. 'c holds the one character after the quote, whatever it is (a blank, a quote), and may
// be closed ('c'). "text" runs to its closing quote; without one it is LWASM's "cc and holds
// two characters, and in the other dialects it runs to the end of the text.
inline size_t afterQuoted(std::string_view text, size_t open, bool pairConstants)
{
    if (text[open] == '\'') {
        size_t k = open + 2;
        if (k < text.size() && text[k] == '\'')
            ++k;
        return std::min(k, text.size());
    }
    const size_t close = text.find('"', open + 1);
    if (close != std::string_view::npos)
        return close + 1;
    return pairConstants ? std::min(open + 3, text.size()) : text.size();
}

// The first separator at or after from that stands outside parentheses, brackets, character
// constants and quoted text; npos when there is none.
inline size_t nextSeparator(std::string_view text, size_t from, Dialect dialect, char separator)
{
    const bool pairs = readsPairConstants(dialect);
    int depth = 0;
    for (size_t i = from; i < text.size();) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            i = afterQuoted(text, i, pairs);
            continue;
        }
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (depth == 0 && c == separator)
            return i;
        ++i;
    }
    return std::string_view::npos;
}

// Splits an operand at its commas, leaving alone those that nextSeparator passes over.
inline std::vector<std::string_view> splitOperand(
    std::string_view text, Dialect dialect, char separator = ',')
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = nextSeparator(text, start, dialect, separator)) != std::string_view::npos;
         start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(std::min(start, text.size())));
    return parts;
}

// Whether splitOperand would find more than one part, without making them.
inline bool hasSeparator(std::string_view text, Dialect dialect, char separator = ',')
{
    return nextSeparator(text, 0, dialect, separator) != std::string_view::npos;
}

inline char lowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerChar(a[i]) != lowerChar(b[i]))
            return false;
    return true;
}

inline std::string hex4(int64_t v)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s = "$0000";
    for (int i = 0; i < 4; ++i)
        s[4 - i] = digits[(v >> (4 * i)) & 0xF];
    return s;
}

} // namespace zasm
