#pragma once
#include "diagnostic.h"
#include "expression.h"
#include "image.h"
#include "symboltable.h"

#include <cstdint>
#include <string>
#include <string_view>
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
    std::vector<Diagnostic> diagnostics;
    size_t errorCount = 0;
    // The last label without a local prefix; local labels (.name, @name) live under it.
    std::string_view scope;

    void startPass()
    {
        ++pass;
        image.reset();
        dp = 0;
        diagnostics.clear();
        errorCount = 0;
        scope = {};
        m_lockIndex = 0;
        m_newLock = false;
        m_early.clear();
    }

    Lookup lookupSymbol(std::string_view name) override
    {
        Symbol& s = symbols.obtain(keyOf(name));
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
        if (name.empty() || (name[0] != '.' && name[0] != '@'))
            return name;
        m_key.assign(scope);
        m_key.append(name);
        return m_key;
    }
    static bool isLocal(std::string_view name)
    {
        return !name.empty() && (name[0] == '.' || name[0] == '@');
    }

    void error(std::string message)
    {
        ++errorCount;
        if (diagnostics.size() >= kMaxDiagnostics)
            return;
        Diagnostic d;
        d.file = location.file ? *location.file : std::string();
        d.line = location.line;
        d.mainLine = location.mainLine;
        d.message = std::move(message);
        diagnostics.push_back(std::move(d));
    }

    // Evaluates text, which must be one whole expression; faults are reported. known is
    // false when a symbol has no value yet.
    ExpressionResult evaluate(std::string_view text)
    {
        size_t used = 0;
        ExpressionResult r = evaluateExpression(text, *this, &used);
        auto hint = [&r] { return r.hint.empty() ? std::string() : " (" + r.hint + ")"; };
        if (!r.error.empty()) {
            error(r.error + " in '" + std::string(text) + "'" + hint());
        } else if (used < text.size()) {
            r.error = "unexpected text";
            error("unexpected '" + std::string(text.substr(used)) + "' in '" + std::string(text) +
                "'" + hint());
        } else if (!r.known) {
            error("undefined symbol '" + r.undefinedSymbol + "'" + hint());
        }
        return r;
    }

    // Gives a symbol its value; a label or equ may be given once per pass, set any number of
    // times.
    void define(std::string_view name, int64_t value, bool isSet)
    {
        Symbol& s = symbols.obtain(keyOf(name));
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
        return s && s->definedPass == pass;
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
    std::vector<uint8_t> m_locks;
    size_t m_lockIndex = 0;
    bool m_newLock = false;
    std::vector<Symbol*> m_early;
    std::string m_key;
};

} // namespace zasm
