#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zasm {

// Which assembler's rules a source is written for. Each dialect changes only what that
// assembler does differently; zasm09's own rules are the default.
enum class Dialect { Zasm09, Lwasm, Asm6809, A09 };

std::optional<Dialect> dialectNamed(std::string_view name); // "zasm09", "lwasm", ... any case
const char* dialectName(Dialect dialect);

// The switches LWASM calls pragmas. They may change along the source (pragma, opt,
// *pragmapush / *pragmapop), so the assembler keeps the ones in force as it reads.
struct Pragmas {
    bool forwardRefMax = false; // an operand unknown on the first pass takes its largest form
    bool index0ToNone = false; // a literal 0 offset is the 5-bit zero offset, not no offset
    bool symbolCase = true; // symbols tell capitals from small letters
    bool newSource = false; // blanks inside an operand do not end it
    bool dollarLocal = false; // a name holding '$' is local
    bool condUndefZero = false; // an undefined symbol in a condition counts as 0
    bool autoBranchLength = false; // branches take the long form only where needed
    bool pcAsPcr = false; // ",pc" is read as ",pcr"
    bool undefExtern = false; // an undefined symbol is an external reference
    bool operator==(const Pragmas&) const = default;
};

// The pragmas a dialect starts with.
Pragmas defaultPragmas(Dialect dialect);

// Applies a comma-separated list ("noforwardrefmax,nosymbolcase"). The names it does not know
// are returned, so the caller can warn about each; known ones are applied.
std::vector<std::string> applyPragmas(Pragmas& pragmas, std::string_view list);
// The same, where "6309" and "6809" pick the processor, as LWASM's pragmas do, rather than
// count as unknown.
std::vector<std::string> applyPragmas(Pragmas& pragmas, bool& cpu6309, std::string_view list);

// The names of a comma-separated list, blanks around each removed, empty ones left out.
std::vector<std::string_view> pragmaNames(std::string_view list);

// Whether the pragma of that name ("symbolcase", "nosymbolcase", an alias) is in force;
// nothing when the name is no pragma.
std::optional<bool> pragmaInForce(const Pragmas& pragmas, std::string_view name);
// The switch a pragma name sets, whichever way it is spelt (nosymbolcase and symbolcase both
// name symbolCase); nullptr for a name that is not known.
bool Pragmas::*pragmaFlagNamed(std::string_view name);

} // namespace zasm
