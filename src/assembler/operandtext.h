#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zasm {

// The last character of the quoted text that opens at text[open]: its closing quote, or
// without one the second character after it (LWASM's "cc holds two characters and needs no
// closing quote; nothing else reads an unclosed quote).
inline size_t afterDoubleQuote(std::string_view text, size_t open)
{
    const size_t close = text.find('"', open + 1);
    return close != std::string_view::npos ? close : open + 2;
}

// Splits an operand at its commas, leaving alone those inside parentheses, brackets and
// character constants ('c and 'c').
inline std::vector<std::string_view> splitOperand(std::string_view text, char separator = ',')
{
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            ++i; // the character after a quote is the constant itself, whatever it is
            if (i + 1 < text.size() && text[i + 1] == '\'') // and 'c' has its closing quote
                ++i;
        } else if (c == '"') {
            i = afterDoubleQuote(text, i);
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && c == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(std::min(start, text.size())));
    return parts;
}

// Whether splitOperand would find more than one part, without making them.
inline bool hasSeparator(std::string_view text, char separator = ',')
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            ++i;
            if (i + 1 < text.size() && text[i + 1] == '\'')
                ++i;
        } else if (c == '"') {
            i = afterDoubleQuote(text, i);
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && c == separator) {
            return true;
        }
    }
    return false;
}

inline char lowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text in small letters, into out (kept from call to call, so that a look-up allocates
// nothing once it has grown): names that tell no case apart are looked up so.
inline std::string_view lowerInto(std::string& out, std::string_view text)
{
    out.assign(text);
    for (char& c : out)
        c = lowerChar(c);
    return out;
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
