#include "expression.h"

namespace zasm {

namespace {

class Parser {
public:
    Parser(std::string_view text, SymbolContext& context)
        : m_text(text), m_context(context),
          m_blanksInParentheses(
              context.dialect == Dialect::Asm6809 || context.dialect == Dialect::A09)
    {
    }

    ExpressionResult run(size_t* consumed)
    {
        ExpressionResult result;
        result.value = parseBinary(0);
        if (m_error.empty() && m_pos == 0)
            m_error = "expression expected";
        result.known = m_known;
        result.error = m_error;
        result.undefinedSymbol = m_undefined;
        if (m_context.dialect == Dialect::Zasm09 &&
            (!m_error.empty() || m_pos < m_text.size() || m_undefined == "."))
            result.hint = otherDialectHint();
        if (consumed)
            *consumed = m_pos;
        return result;
    }

private:
    static constexpr int kMaxNesting = 200;

    // Counts parentheses and unary signs while they are open: a line of thousands of them is
    // refused instead of exhausting the stack.
    struct Nesting {
        // The count goes up even when the limit is hit, because the destructor lowers it in every
        // case. 200 open levels pass, the 201st sets the error; "-(" opens two.
        explicit Nesting(Parser& p) : parser(p)
        {
            if (++parser.m_nesting > kMaxNesting && parser.m_error.empty())
                parser.m_error = "expression nested too deeply";
        }
        ~Nesting() { --parser.m_nesting; }
        Parser& parser;
    };

    // Where zasm09 stops at something another dialect reads, the way to have it read.
    std::string otherDialectHint() const
    {
        if (m_undefined == ".")
            return "LWASM reads '.' as the location counter: --compat=lwasm; zasm09 writes '*'";
        const char c = peek();
        const char next = peek(1);
        if ((c == '<' && next != '<') || (c == '>' && next != '>') || (c == '=' && next == '=') ||
            (c == '!' && next == '='))
            return "a09 and asm6809 read comparisons: --compat=a09";
        if (m_depth > 0 && (c == ' ' || c == '\t'))
            return "asm6809 and a09 allow blanks inside parentheses: --compat=a09";
        return {};
    }

    // Signed overflow is undefined in C++, so arithmetic is done on unsigned values and converted
    // back here, which makes results wrap at 64 bits.
    static int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

    // Reading past the end yields '\0', which matches no operator or digit, so the callers can
    // look ahead without checking bounds.
    char peek(size_t ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }

    // The binary operators, weakest first; each dialect's table gives them levels of its own.
    enum class Op {
        Or,
        Xor,
        And,
        Shl,
        Shr,
        Add,
        Sub,
        Mul,
        Div,
        Mod,
        LogAnd,
        LogOr,
        Eq,
        Ne,
        Lt,
        Le,
        Gt,
        Ge
    };
    struct Binary {
        Op op;
        int level;
        int length;
    };

    // zasm09: C-like, without comparisons. | ^ & << >> + - * / %
    bool zasmOperator(Binary& b) const
    {
        switch (peek()) {
        case '|': b = {Op::Or, 1, 1}; return true;
        case '^': b = {Op::Xor, 2, 1}; return true;
        case '&': b = {Op::And, 3, 1}; return true;
        case '<':
            if (peek(1) != '<')
                return false;
            b = {Op::Shl, 4, 2};
            return true;
        case '>':
            if (peek(1) != '>')
                return false;
            b = {Op::Shr, 4, 2};
            return true;
        case '+': b = {Op::Add, 5, 1}; return true;
        case '-': b = {Op::Sub, 5, 1}; return true;
        case '*': b = {Op::Mul, 6, 1}; return true;
        case '/': b = {Op::Div, 6, 1}; return true;
        case '%': b = {Op::Mod, 6, 1}; return true;
        default: return false;
        }
    }

    // LWASM: && ||, then & | ^ ! on one level, + -, * / % \; each level left-associative.
    // '!' is Motorola's bitwise or, '\' a second spelling of the integer quotient. The shifts,
    // which LWASM lacks, keep zasm09's place between the bitwise operators and the sums.
    bool lwasmOperator(Binary& b) const
    {
        switch (peek()) {
        case '&':
            b = peek(1) == '&' ? Binary{Op::LogAnd, 1, 2} : Binary{Op::And, 2, 1};
            return true;
        case '|': b = peek(1) == '|' ? Binary{Op::LogOr, 1, 2} : Binary{Op::Or, 2, 1}; return true;
        case '!': b = {Op::Or, 2, 1}; return true;
        case '^': b = {Op::Xor, 2, 1}; return true;
        case '<':
            if (peek(1) != '<')
                return false;
            b = {Op::Shl, 3, 2};
            return true;
        case '>':
            if (peek(1) != '>')
                return false;
            b = {Op::Shr, 3, 2};
            return true;
        case '+': b = {Op::Add, 4, 1}; return true;
        case '-': b = {Op::Sub, 4, 1}; return true;
        case '*': b = {Op::Mul, 5, 1}; return true;
        case '/':
        case '\\': b = {Op::Div, 5, 1}; return true;
        case '%': b = {Op::Mod, 5, 1}; return true;
        default: return false;
        }
    }

    // asm6809 and a09: zasm09's order with C's comparisons between the shifts and the bitwise
    // operators, and && || below them all. A comparison is 1 when true, 0 when false.
    bool comparingOperator(Binary& b) const
    {
        switch (peek()) {
        case '|': b = peek(1) == '|' ? Binary{Op::LogOr, 1, 2} : Binary{Op::Or, 3, 1}; return true;
        case '&':
            b = peek(1) == '&' ? Binary{Op::LogAnd, 2, 2} : Binary{Op::And, 5, 1};
            return true;
        case '^': b = {Op::Xor, 4, 1}; return true;
        case '=':
            if (peek(1) != '=')
                return false;
            b = {Op::Eq, 6, 2};
            return true;
        case '!':
            if (peek(1) != '=')
                return false;
            b = {Op::Ne, 6, 2};
            return true;
        case '<':
            b = peek(1) == '<'   ? Binary{Op::Shl, 8, 2}
                : peek(1) == '=' ? Binary{Op::Le, 7, 2}
                                 : Binary{Op::Lt, 7, 1};
            return true;
        case '>':
            b = peek(1) == '>'   ? Binary{Op::Shr, 8, 2}
                : peek(1) == '=' ? Binary{Op::Ge, 7, 2}
                                 : Binary{Op::Gt, 7, 1};
            return true;
        case '+': b = {Op::Add, 9, 1}; return true;
        case '-': b = {Op::Sub, 9, 1}; return true;
        case '*': b = {Op::Mul, 10, 1}; return true;
        case '/': b = {Op::Div, 10, 1}; return true;
        case '%': b = {Op::Mod, 10, 1}; return true;
        default: return false;
        }
    }

    bool binaryOperator(Binary& b) const
    {
        switch (m_context.dialect) {
        case Dialect::Lwasm: return lwasmOperator(b);
        case Dialect::Asm6809:
        case Dialect::A09: return comparingOperator(b);
        case Dialect::Zasm09: break;
        }
        return zasmOperator(b);
    }

    // Operators of at least minLevel, by precedence climbing: the right operand takes only
    // stronger operators, so equal levels group from the left.
    int64_t parseBinary(int minLevel)
    {
        int64_t v = parseUnary();
        Binary b{};
        while (m_error.empty()) {
            const size_t before = m_pos;
            skipBlanks();
            if (!binaryOperator(b) || b.level < minLevel) {
                m_pos = before;
                break;
            }
            m_pos += size_t(b.length);
            const size_t at = m_pos;
            const int64_t rhs = parseBinary(b.level + 1);
            if (!m_error.empty())
                break;
            v = apply(b.op, v, rhs, at);
        }
        return v;
    }

    int64_t apply(Op op, int64_t v, int64_t rhs, size_t at)
    {
        const auto u = static_cast<uint64_t>(v);
        const auto r = static_cast<uint64_t>(rhs);
        switch (op) {
        case Op::Or: return v | rhs;
        case Op::Xor: return v ^ rhs;
        case Op::And: return v & rhs;
        case Op::Shl: return (rhs < 0 || rhs > 63) ? 0 : wrap(u << rhs);
        case Op::Shr: return (rhs < 0 || rhs > 63) ? (v < 0 ? -1 : 0) : (v >> rhs);
        case Op::Add: return wrap(u + r);
        case Op::Sub: return wrap(u - r);
        case Op::Mul: return wrap(u * r);
        case Op::Div:
        case Op::Mod:
            if (rhs == -1) // the one quotient that does not fit (the lowest value / -1) wraps
                return op == Op::Div ? wrap(0 - u) : 0;
            if (rhs == 0) {
                // A guessed value of a forward reference may be zero; only a known zero is a fault.
                if (m_known) {
                    m_error = "division by zero";
                    m_pos = at;
                }
                return 0;
            }
            return op == Op::Div ? v / rhs : v % rhs;
        case Op::LogAnd: return v != 0 && rhs != 0;
        case Op::LogOr: return v != 0 || rhs != 0;
        case Op::Eq: return v == rhs;
        case Op::Ne: return v != rhs;
        case Op::Lt: return v < rhs;
        case Op::Le: return v <= rhs;
        case Op::Gt: return v > rhs;
        case Op::Ge: return v >= rhs;
        }
        return 0;
    }

    int64_t parseUnary()
    {
        skipBlanks();
        const char c = peek();
        // LWASM also writes the complement with '^'.
        if (c != '-' && c != '+' && c != '~' && !(c == '^' && m_context.dialect == Dialect::Lwasm))
            return parsePrimary();
        const Nesting nesting(*this);
        if (!m_error.empty())
            return 0;
        ++m_pos;
        const int64_t v = parseUnary();
        return c == '-' ? wrap(0 - static_cast<uint64_t>(v)) : c == '+' ? v : ~v;
    }

    // Blanks are skipped inside parentheses where the dialect allows them there.
    void skipBlanks()
    {
        if (m_depth == 0 || !m_blanksInParentheses)
            return;
        while (peek() == ' ' || peek() == '\t')
            ++m_pos;
    }

    static int digitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 10;
        return 99;
    }

    int64_t parseDigits(int base)
    {
        const size_t start = m_pos;
        uint64_t v = 0;
        for (;;) {
            const int d = digitValue(peek());
            if (d >= base)
                break;
            v = v * uint64_t(base) + uint64_t(d);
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

    // The value of digits in a base, all of which must be digits of it.
    bool digitsIn(std::string_view digits, int base, int64_t& value)
    {
        if (digits.empty())
            return false;
        uint64_t v = 0;
        for (const char c : digits) {
            const int d = digitValue(c);
            if (d >= base)
                return false;
            v = v * uint64_t(base) + uint64_t(d);
            if (v > 0xFFFFFFFFull) {
                m_error = "number too large";
                return true;
            }
        }
        value = static_cast<int64_t>(v);
        return true;
    }

    // An LWASM number that begins with a digit: decimal, or a base named by its last letter:
    // H hex (0FFh), Q or O octal (17q), B binary (101b). "1Bh" is hex, "12B" nothing.
    int64_t parseSuffixedNumber()
    {
        const size_t start = m_pos;
        while (isSymbolChar(peek()) && peek() != '.' && peek() != '@' && peek() != '?' &&
            peek() != '$')
            ++m_pos;
        const std::string_view word = m_text.substr(start, m_pos - start);
        const std::string_view body = word.substr(0, word.size() - 1);
        int64_t v = 0;
        bool ok = false;
        switch (word.back()) {
        case 'h':
        case 'H': ok = digitsIn(body, 16, v); break;
        case 'q':
        case 'Q':
        case 'o':
        case 'O': ok = digitsIn(body, 8, v); break;
        case 'b':
        case 'B': ok = digitsIn(body, 2, v); break;
        default: ok = digitsIn(word, 10, v); break;
        }
        // zasm09's own 0b101 stays binary: LWASM cannot read it at all.
        if (!ok && word.size() > 2 && (word[1] == 'b' || word[1] == 'B') && word[0] == '0')
            ok = digitsIn(word.substr(2), 2, v);
        if (!ok || isSymbolChar(peek())) {
            if (m_error.empty())
                m_error = "malformed number";
            return 0;
        }
        return v;
    }

    // '.' alone, not the start of a name.
    bool lonePeriod() const { return peek() == '.' && !isSymbolChar(peek(1)); }

    int64_t parsePrimary()
    {
        const char c = peek();
        if (c == '(') {
            const Nesting nesting(*this);
            if (!m_error.empty())
                return 0;
            ++m_pos;
            ++m_depth;
            const int64_t v = parseBinary(0);
            skipBlanks();
            // On a fault the count stays as it is, for the hint to see where the fault lies.
            if (!m_error.empty())
                return 0;
            if (peek() != ')') {
                m_error = "')' expected";
                return 0;
            }
            --m_depth;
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
        // zasm09 reads '.' alone as a name (a local label may be called that); the others as
        // the location counter, as LWASM does.
        if (m_context.dialect != Dialect::Zasm09 && lonePeriod()) {
            ++m_pos;
            return m_context.locationCounter();
        }
        if (m_context.dialect == Dialect::Lwasm) {
            if (c == '&') {
                ++m_pos;
                return parseDigits(10);
            }
            if (c == '@' && peek(1) >= '0' && peek(1) <= '7') { // @loop stays a name
                ++m_pos;
                const int64_t v = parseDigits(8);
                if (m_error.empty() && isSymbolChar(peek()))
                    m_error = "malformed number";
                return v;
            }
            if (c == '"') { // "cc or "cc": two bytes, the first the high one
                if (m_pos + 2 >= m_text.size()) {
                    m_error = "two characters expected after \"";
                    return 0;
                }
                const int64_t v = static_cast<unsigned char>(m_text[m_pos + 1]) << 8 |
                    static_cast<unsigned char>(m_text[m_pos + 2]);
                m_pos += 3;
                if (peek() == '"')
                    ++m_pos;
                return v;
            }
        }
        if (c >= '0' && c <= '9') {
            if (c == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
                m_pos += 2;
                return parseDigits(16);
            }
            if (m_context.dialect == Dialect::Lwasm)
                return parseSuffixedNumber();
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
    int m_depth = 0; // parentheses open
    bool m_blanksInParentheses = false;
    std::string m_error;
    std::string m_undefined;
};

} // namespace

ExpressionResult evaluateExpression(std::string_view text, SymbolContext& context, size_t* consumed)
{
    return Parser(text, context).run(consumed);
}

} // namespace zasm
