#pragma once
#include "diagnostic.h"
#include "expression.h"
#include "image.h"
#include "localnames.h"
#include "nocaseindex.h"
#include "symboltable.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zasm {

// Where the line being assembled comes from.
struct SourceLocation {
    const std::string* file = nullptr;
    int line = 0;
    int mainLine = 0;
};

// Everything one pass changes, shared by the line reader, the directives and the encoder.
class AssemblyContext : public SymbolContext {
public:
    static constexpr size_t kMaxDiagnostics = 500;

    bool cpu6309 = false;
    int pass = 0;
    Image image;
    SymbolTable symbols;
    uint8_t dp = 0;
    SourceLocation location;
    std::string_view lineText; // the line being read, for the columns of messages
    std::vector<Diagnostic> diagnostics;
    size_t errorCount = 0;
    // The last label without a local prefix; local labels (.name, @name) live under it.
    std::string_view scope;

    // Where local names are looked up: the label they follow and the number of the unnamed
    // scope opened since (0: none). A macro's expansion saves it, opens a fresh scope for
    // its own lines and gives the caller's back after.
    struct LocalScope {
        std::string_view label;
        uint32_t number = 0;
    };
    // A fresh scope with no local names in it yet. The scopes are numbered in the order a pass
    // opens them, so every pass gives the same local name the same key.
    void beginLocalScope()
    {
        scope = {};
        m_scopeNumber = ++m_scopeCount;
    }
    LocalScope saveScope() const { return {scope, m_scopeNumber}; }
    void restoreScope(LocalScope saved)
    {
        scope = saved.label;
        m_scopeNumber = saved.number;
    }
    // A label is defined: under zasm09's rule a label that is not local starts the scope of the
    // local ones after it; LWASM ends a scope only at a blank line, a macro or a section.
    void labelDefined(std::string_view label)
    {
        if (labelOpensScope(label, dialect, pragmas)) {
            scope = label;
            m_scopeNumber = 0;
        }
    }

    void startPass()
    {
        ++pass;
        image.reset();
        dp = 0;
        diagnostics.clear();
        errorCount = 0;
        m_warningCount = 0;
        scope = {};
        m_scopeNumber = 0;
        m_scopeCount = 0;
        m_lockIndex = 0;
        m_newLock = false;
        m_early.clear();
    }

    Lookup lookupSymbol(std::string_view name) override
    {
        Symbol& s = m_anyCase.empty() ? symbols.obtain(keyOf(name)) : obtainAnyCase(name);
        Lookup result;
        result.known = s.definedPass != 0 && (s.definedPass == pass || s.definedPass == pass - 1);
        result.value = result.known ? s.value : 0;
        if (s.definedPass != pass && !s.referencedEarly) {
            s.referencedEarly = true;
            s.earlyKnown = result.known;
            s.earlyValue = result.value;
            m_early.push_back(&s);
        }
        return result;
    }
    int64_t locationCounter() const override { return image.pc(); }

    // The table key of a name: a local name is qualified by the label it follows.
    std::string_view keyOf(std::string_view name)
    {
        if (!isLocalSymbol(name))
            return name;
        m_key.assign(scope);
        if (m_scopeNumber != 0) {
            // Braces cannot stand in a name, so a numbered key never meets a written one.
            m_key += '{';
            m_key += std::to_string(m_scopeNumber);
            m_key += '}';
        }
        m_key.append(name);
        return m_key;
    }
    // The rule of the dialect in force: zasm09's, or LWASM's, where an @, ? or $ anywhere
    // makes a name local ($ only while dollarlocal is in force).
    bool isLocalSymbol(std::string_view name) const { return isLocalName(name, dialect, pragmas); }

    void error(std::string message, int column = 0)
    {
        ++errorCount;
        report(std::move(message), column, false);
    }
    // Told, not counted: the output is still written and the exit code stays 0.
    void warning(std::string message, int column = 0) { report(std::move(message), column, true); }
    size_t warningCount() const { return m_warningCount; }
    // The 1-based column at which part of the line being read begins; 0 when part is not in
    // it, and under zasm09, whose messages keep the file:line form tools already read.
    int columnOf(std::string_view part) const
    {
        if (dialect == Dialect::Zasm09 || lineText.empty() || part.empty())
            return 0;
        const char* first = lineText.data();
        if (part.data() < first || part.data() >= first + lineText.size())
            return 0;
        return int(part.data() - first) + 1;
    }
    // Evaluates text, which must be one whole expression; faults are reported. known is
    // false when a symbol has no value yet.
    ExpressionResult evaluate(std::string_view text) { return evaluate(text, false); }
    // The same for a condition: under condundefzero a symbol without a value counts as 0, as
    // if it had been defined so, and is no error.
    ExpressionResult evaluateCondition(std::string_view text)
    {
        return evaluate(text, pragmas.condUndefZero);
    }

    // Gives a symbol its value; a label or equ may be given once per pass, set any number of
    // times.
    void define(std::string_view name, int64_t value, bool isSet)
    {
        Symbol& s = pragmas.symbolCase || m_anyCase.empty() ? symbols.obtain(keyOf(name))
                                                            : obtainAnyCase(name);
        // LWASM: a symbol defined while nosymbolcase is in force answers to its name in any case.
        // A use written in another case earlier in this pass found nothing; one more pass
        // finds this one.
        if (!pragmas.symbolCase) {
            const std::string_view key = keyOf(name);
            if (!m_anyCase.contains(key)) {
                // s is the table's symbol of that key: a name in another case would have been
                // found in m_anyCase.
                m_anyCase.emplace(symbols.keptName(key), &s);
                m_newLock = true;
            }
        }
        if (s.definedPass == pass && !(s.isSet && isSet)) {
            error("symbol '" + std::string(name) + "' is already defined (line " +
                std::to_string(s.line) + ")");
            return;
        }
        s.value = value;
        s.definedPass = pass;
        s.isSet = isSet;
        s.line = location.line;
    }
    bool isDefined(std::string_view name)
    {
        const Symbol* s = symbols.find(keyOf(name));
        if ((!s || s->definedPass != pass) && !m_anyCase.empty()) {
            const auto it = m_anyCase.find(keyOf(name));
            if (it != m_anyCase.end())
                s = it->second;
        }
        return s && s->definedPass == pass;
    }

    // A defined symbol whose name differs from name only in the case of its letters, for the
    // message about an undefined one; empty when there is none.
    std::string sameNameInOtherCase(std::string_view name)
    {
        for (size_t k = 0; k < symbols.size(); ++k) {
            const std::string_view other = symbols.nameAt(k);
            if (other != name && symbols.at(k).definedPass != 0 && equalsNoCase(other, name))
                return std::string(other);
        }
        return {};
    }

    // The size an instruction of variable size takes this pass: at least needed, and never
    // smaller than in an earlier pass, so that the passes settle.
    int sizeLevel(int needed)
    {
        if (m_lockIndex >= m_locks.size())
            m_locks.push_back(0);
        uint8_t& lock = m_locks[m_lockIndex++];
        if (needed > lock) {
            lock = static_cast<uint8_t>(needed);
            m_newLock = true;
        }
        return lock;
    }

    // True when the pass just ended saw every value it used: nothing used early changed and no
    // instruction had to grow.
    bool passSettled() const
    {
        if (m_newLock)
            return false;
        for (const Symbol* s : m_early) {
            if (s->definedPass == pass) {
                if (!s->earlyKnown || s->earlyValue != s->value)
                    return false;
            } else if (s->earlyKnown) {
                return false;
            }
        }
        return true;
    }
    void endPass()
    {
        for (Symbol* s : m_early)
            s->referencedEarly = false;
    }

private:
    ExpressionResult evaluate(std::string_view text, bool undefinedIsZero)
    {
        size_t used = 0;
        ExpressionResult r = evaluateExpression(text, *this, &used);
        auto hint = [&r] { return r.hint.empty() ? std::string() : " (" + r.hint + ")"; };
        if (!r.error.empty()) {
            error(r.error + " in '" + std::string(text) + "'" + hint(), columnOf(text));
        } else if (used < text.size()) {
            r.error = "unexpected text";
            error("unexpected '" + std::string(text.substr(used)) + "' in '" + std::string(text) +
                    "'" + hint(),
                columnOf(text.substr(used)));
        } else if (!r.known && undefinedIsZero) {
            r.known = true;
        } else if (!r.known) {
            // Every forward reference comes here on the first pass, so what needs a search
            // (a name in another case) is added once the passes are over.
            const size_t at = text.find(r.undefinedSymbol);
            error("undefined symbol '" + r.undefinedSymbol + "'" + hint(),
                at == std::string_view::npos ? 0 : columnOf(text.substr(at)));
        }
        return r;
    }

    // The lookup once some symbol answers to any case: the name as written first, then the
    // one defined under nosymbolcase.
    Symbol& obtainAnyCase(std::string_view name)
    {
        const std::string_view key = keyOf(name);
        if (Symbol* s = symbols.find(key); s && s->definedPass != 0)
            return *s;
        const auto it = m_anyCase.find(key);
        return it != m_anyCase.end() ? *it->second : symbols.obtain(key);
    }

    void report(std::string message, int column, bool isWarning)
    {
        if (isWarning)
            ++m_warningCount;
        if (diagnostics.size() >= kMaxDiagnostics)
            return;
        Diagnostic d;
        d.file = location.file ? *location.file : std::string();
        d.line = location.line;
        d.mainLine = location.mainLine;
        d.column = column;
        d.warning = isWarning;
        d.message = std::move(message);
        diagnostics.push_back(std::move(d));
    }

    size_t m_warningCount = 0;
    // Symbols defined under nosymbolcase, found by their names in any case; the names are
    // those the symbol table keeps.
    std::unordered_map<std::string_view, Symbol*, NoCaseHash, NoCaseEqual> m_anyCase;
    uint32_t m_scopeNumber = 0;
    uint32_t m_scopeCount = 0;
    std::vector<uint8_t> m_locks;
    size_t m_lockIndex = 0;
    bool m_newLock = false;
    std::vector<Symbol*> m_early;
    std::string m_key;
};

} // namespace zasm
