#include "dialect.h"

#include <cstring>

namespace zasm {

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only the first word is folded to small letters, so the second, taken from the tables or
// dialectName, must already be in them.
bool sameWord(std::string_view a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != b[i])
            return false;
    return true;
}

struct PragmaRow {
    const char* name;
    bool Pragmas::*flag;
};

constexpr PragmaRow kPragmaRows[] = {
    {"forwardrefmax", &Pragmas::forwardRefMax},
    {"index0tonone", &Pragmas::index0ToNone},
    {"symbolcase", &Pragmas::symbolCase},
    {"newsource", &Pragmas::newSource},
    {"dollarlocal", &Pragmas::dollarLocal},
    {"condundefzero", &Pragmas::condUndefZero},
    {"autobranchlength", &Pragmas::autoBranchLength},
    {"pcaspcr", &Pragmas::pcAsPcr},
    {"undefextern", &Pragmas::undefExtern},
};

// Names that mean the opposite of a row, as LWASM spells them.
struct AliasRow {
    // Matched whole, without a "no" form: "nooldsource" is unknown.
    const char* name;
    bool Pragmas::*flag;
    bool value;
};

constexpr AliasRow kAliasRows[] = {
    {"dollarnotlocal", &Pragmas::dollarLocal, false},
    {"oldsource", &Pragmas::newSource, false},
};

bool applyOne(Pragmas& pragmas, std::string_view name)
{
    for (const AliasRow& row : kAliasRows)
        if (sameWord(name, row.name)) {
            pragmas.*row.flag = row.value;
            return true;
        }
    for (const PragmaRow& row : kPragmaRows) {
        if (sameWord(name, row.name)) {
            pragmas.*row.flag = true;
            return true;
        }
        // The length test keeps the two index reads in range and leaves at least one letter after
        // "no".
        if (name.size() > 2 && lower(name[0]) == 'n' && lower(name[1]) == 'o' &&
            sameWord(name.substr(2), row.name)) {
            pragmas.*row.flag = false;
            return true;
        }
    }
    return false;
}

} // namespace

// Accepts the same spellings as applyOne, so a change to the matching there belongs here too.
bool Pragmas::*pragmaFlagNamed(std::string_view name)
{
    for (const AliasRow& row : kAliasRows)
        if (sameWord(name, row.name))
            return row.flag;
    for (const PragmaRow& row : kPragmaRows)
        if (sameWord(name, row.name) ||
            (name.size() > 2 && lower(name[0]) == 'n' && lower(name[1]) == 'o' &&
                sameWord(name.substr(2), row.name)))
            return row.flag;
    return nullptr;
}

std::optional<Dialect> dialectNamed(std::string_view name)
{
    // A new dialect must be added to this list as well as to dialectName, or its name is not
    // found.
    for (Dialect d : {Dialect::Zasm09, Dialect::Lwasm, Dialect::Asm6809, Dialect::A09})
        if (sameWord(name, dialectName(d)))
            return d;
    return std::nullopt;
}

const char* dialectName(Dialect dialect)
{
    switch (dialect) {
    case Dialect::Zasm09: return "zasm09";
    case Dialect::Lwasm: return "lwasm";
    case Dialect::Asm6809: return "asm6809";
    case Dialect::A09: return "a09";
    }
    return "zasm09";
}

Pragmas defaultPragmas(Dialect dialect)
{
    Pragmas p;
    if (dialect == Dialect::Lwasm) {
        p.forwardRefMax = true;
        p.index0ToNone = true;
        p.dollarLocal = true;
    }
    return p;
}

std::vector<std::string> applyPragmas(Pragmas& pragmas, std::string_view list)
{
    std::vector<std::string> unknown;
    for (std::string_view name : pragmaNames(list))
        if (!applyOne(pragmas, name))
            unknown.emplace_back(name);
    return unknown;
}

// The processor names match no table row, so the plain overload hands them back as unknown and
// they are picked out here. With "6309,6809" the last one wins; with neither, cpu6309 keeps its
// value.
std::vector<std::string> applyPragmas(Pragmas& pragmas, bool& cpu6309, std::string_view list)
{
    std::vector<std::string> unknown;
    for (std::string& name : applyPragmas(pragmas, list)) {
        if (name == "6309" || name == "6809")
            cpu6309 = name == "6309";
        else
            unknown.push_back(std::move(name));
    }
    return unknown;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> pragmaNames(std::string_view list)
{
    std::vector<std::string_view> names;
    size_t pos = 0;
    // The position may equal the size, after a trailing comma or for an empty list; that last
    // piece is empty and dropped.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos)
            comma = list.size();
        std::string_view name = list.substr(pos, comma - pos);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (!name.empty())
            names.push_back(name);
        pos = comma + 1;
    }
    return names;
}

std::optional<bool> pragmaInForce(const Pragmas& pragmas, std::string_view name)
{
    // The flag a name sets is in force when applying the name would change nothing.
    Pragmas applied = pragmas;
    if (!applyOne(applied, name))
        return std::nullopt;
    // With symbolCase on, "nosymbolcase" turns it off in the copy, the flags differ and the answer
    // is false.
    for (const PragmaRow& row : kPragmaRows)
        if (applied.*row.flag != pragmas.*row.flag)
            return false;
    return true;
}

} // namespace zasm
