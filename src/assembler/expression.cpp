#include "expression.h"

namespace zasm {

namespace {

class Parser {
public:
    Parser(std::string_view text, SymbolContext& context) : m_text(text), m_context(context) { }

    ExpressionResult run(size_t* consumed)
    {
        ExpressionResult result;
        result.value = parseOr();
        if (m_error.empty() && m_pos == 0)
            m_error = "expression expected";
        result.known = m_known;
        result.error = m_error;
        result.undefinedSymbol = m_undefined;
        if (consumed)
            *consumed = m_pos;
        return result;
    }

private:
    static constexpr int kMaxNesting = 200;

    // Counts parentheses and unary signs while they are open: a line of thousands of them is
    // refused instead of exhausting the stack.
    struct Nesting {
        explicit Nesting(Parser& p) : parser(p)
        {
            if (++parser.m_nesting > kMaxNesting && parser.m_error.empty())
                parser.m_error = "expression nested too deeply";
        }
        ~Nesting() { --parser.m_nesting; }
        Parser& parser;
    };

    static int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

    char peek(size_t ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }

    int64_t parseOr()
    {
        int64_t v = parseXor();
        while (m_error.empty() && peek() == '|') {
            ++m_pos;
            v |= parseXor();
        }
        return v;
    }
    int64_t parseXor()
    {
        int64_t v = parseAnd();
        while (m_error.empty() && peek() == '^') {
            ++m_pos;
            v ^= parseAnd();
        }
        return v;
    }
    int64_t parseAnd()
    {
        int64_t v = parseShift();
        while (m_error.empty() && peek() == '&') {
            ++m_pos;
            v &= parseShift();
        }
        return v;
    }
    int64_t parseShift()
    {
        int64_t v = parseSum();
        while (m_error.empty()) {
            if (peek() == '<' && peek(1) == '<') {
                m_pos += 2;
                const int64_t n = parseSum();
                v = (n < 0 || n > 63) ? 0 : wrap(static_cast<uint64_t>(v) << n);
            } else if (peek() == '>' && peek(1) == '>') {
                m_pos += 2;
                const int64_t n = parseSum();
                v = (n < 0 || n > 63) ? (v < 0 ? -1 : 0) : (v >> n);
            } else {
                break;
            }
        }
        return v;
    }
    int64_t parseSum()
    {
        int64_t v = parseProduct();
        while (m_error.empty()) {
            const char c = peek();
            if (c == '+') {
                ++m_pos;
                v = wrap(static_cast<uint64_t>(v) + static_cast<uint64_t>(parseProduct()));
            } else if (c == '-') {
                ++m_pos;
                v = wrap(static_cast<uint64_t>(v) - static_cast<uint64_t>(parseProduct()));
            } else {
                break;
            }
        }
        return v;
    }
    int64_t parseProduct()
    {
        int64_t v = parseUnary();
        while (m_error.empty()) {
            const char c = peek();
            if (c != '*' && c != '/' && c != '%')
                break;
            ++m_pos;
            const size_t at = m_pos;
            const int64_t rhs = parseUnary();
            if (!m_error.empty())
                break;
            if (c == '*') {
                v = wrap(static_cast<uint64_t>(v) * static_cast<uint64_t>(rhs));
            } else if (rhs == -1) {
                // The one quotient that does not fit (the lowest value divided by -1) wraps.
                v = c == '/' ? wrap(0 - static_cast<uint64_t>(v)) : 0;
            } else if (rhs == 0) {
                // A guessed value of a forward reference may be zero; only a known zero is a fault.
                if (m_known) {
                    m_error = "division by zero";
                    m_pos = at;
                }
                v = 0;
            } else {
                v = c == '/' ? v / rhs : v % rhs;
            }
        }
        return v;
    }
    int64_t parseUnary()
    {
        const char c = peek();
        if (c != '-' && c != '+' && c != '~')
            return parsePrimary();
        const Nesting nesting(*this);
        if (!m_error.empty())
            return 0;
        ++m_pos;
        const int64_t v = parseUnary();
        return c == '-' ? wrap(0 - static_cast<uint64_t>(v)) : c == '~' ? ~v : v;
    }

    int64_t parseDigits(int base)
    {
        const size_t start = m_pos;
        uint64_t v = 0;
        for (;;) {
            const char c = peek();
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            if (d >= base)
                break;
            v = v * base + d;
            if (v > 0xFFFFFFFFull) {
                m_error = "number too large";
                return 0;
            }
            ++m_pos;
        }
        if (m_pos == start)
            m_error = "digits expected";
        return static_cast<int64_t>(v);
    }

    int64_t parsePrimary()
    {
        const char c = peek();
        if (c == '(') {
            const Nesting nesting(*this);
            if (!m_error.empty())
                return 0;
            ++m_pos;
            const int64_t v = parseOr();
            if (!m_error.empty())
                return 0;
            if (peek() != ')') {
                m_error = "')' expected";
                return 0;
            }
            ++m_pos;
            return v;
        }
        if (c == '$') {
            ++m_pos;
            return parseDigits(16);
        }
        if (c == '%') {
            ++m_pos;
            return parseDigits(2);
        }
        if (c == '\'') {
            if (m_pos + 1 >= m_text.size()) {
                m_error = "character expected after '";
                return 0;
            }
            const auto v = static_cast<unsigned char>(m_text[m_pos + 1]);
            m_pos += 2;
            if (peek() == '\'') // 'c' is read as 'c
                ++m_pos;
            return v;
        }
        if (c == '*') {
            ++m_pos;
            return m_context.locationCounter();
        }
        if (c >= '0' && c <= '9') {
            if (c == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
                m_pos += 2;
                return parseDigits(16);
            }
            if (c == '0' && (peek(1) == 'b' || peek(1) == 'B') &&
                (peek(2) == '0' || peek(2) == '1')) {
                m_pos += 2;
                return parseDigits(2);
            }
            const int64_t v = parseDigits(10);
            if (isSymbolChar(peek()))
                m_error = "malformed number";
            return v;
        }
        if (isSymbolStart(c)) {
            const size_t start = m_pos;
            while (isSymbolChar(peek()))
                ++m_pos;
            // sizeof{name}, a struct's size: one symbol, which the assembler defines under
            // that whole name at the struct's end.
            if (m_pos - start == 6 && peek() == '{' && m_text.compare(start, 6, "sizeof") == 0) {
                const size_t close = m_text.find('}', m_pos);
                if (close != std::string_view::npos)
                    m_pos = close + 1;
            }
            const std::string_view name = m_text.substr(start, m_pos - start);
            const SymbolContext::Lookup found = m_context.lookupSymbol(name);
            if (!found.known) {
                m_known = false;
                if (m_undefined.empty())
                    m_undefined = std::string(name);
            }
            return found.value;
        }
        m_error = c == '\0' || c == ' ' || c == '\t' || c == ','
            ? "expression expected"
            : std::string("unexpected '") + c + "'";
        return 0;
    }

    std::string_view m_text;
    SymbolContext& m_context;
    size_t m_pos = 0;
    bool m_known = true;
    int m_nesting = 0;
    std::string m_error;
    std::string m_undefined;
};

} // namespace

ExpressionResult evaluateExpression(std::string_view text, SymbolContext& context, size_t* consumed)
{
    return Parser(text, context).run(consumed);
}

} // namespace zasm
