#pragma once
#include "dialect.h"

#include <string>
#include <string_view>

namespace zasm {

// Which names are local and where the scopes of local names begin, by dialect. The assembler
// reads sources with these rules, and so do the editor's symbol index and cycle sum, so that a
// local name is found where the assembler finds it.
struct SourceRules {
    Dialect dialect = Dialect::Zasm09;
    Pragmas pragmas = defaultPragmas(Dialect::Zasm09);
    bool operator==(const SourceRules&) const = default;
};

// zasm09: a name beginning with . or @. LWASM: any name holding @, ? or $ ($ only while
// dollarlocal is in force).
inline bool isLocalName(std::string_view name, Dialect dialect, const Pragmas& pragmas)
{
    if (dialect != Dialect::Lwasm)
        return !name.empty() && (name[0] == '.' || name[0] == '@');
    for (char c : name)
        if (c == '@' || c == '?' || (c == '$' && pragmas.dollarLocal))
            return true;
    return false;
}
inline bool isLocalName(std::string_view name, const SourceRules& rules)
{
    return isLocalName(name, rules.dialect, rules.pragmas);
}

// zasm09: a label that is not local begins the scope of the local names after it. LWASM ends
// a scope only at a blank line, a macro or a section.
inline bool labelOpensScope(std::string_view label, Dialect dialect, const Pragmas& pragmas)
{
    return dialect != Dialect::Lwasm && !label.empty() && !isLocalName(label, dialect, pragmas);
}

// The name of the n-th scope a pass opens at a blank line: braces cannot stand in a label, so
// it is no label's name.
inline std::string blankLineScope(int n)
{
    return "{" + std::to_string(n) + "}";
}

// LWASM: an empty or all-blank line ends the scope of local names.
inline bool lineEndsScope(std::string_view line, Dialect dialect)
{
    return dialect == Dialect::Lwasm && line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace zasm
