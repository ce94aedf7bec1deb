// The assembler's headers come before any of Qt's, whose emit macro would
// otherwise rewrite the name of the assembler's Image::emit.
#include <assembler/assemblycontext.h>
#include <assembler/instructionencoder.h>
#include <assembler/operandtext.h>
#include <assembler/sourceline.h>

#include <core/navigator/selectioncycles.h>

#include <cpu/instructioncycles.h>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The values names have: a build's, else those the equ lines of the text give.
// An equ is evaluated only when a counted line asks for its name, so that a
// long source with many equ lines costs little more than reading its lines.
class Values {
public:
    Values(const QHash<QByteArray, qint64>& build, const zasm::SourceRules& rules)
        : m_build(build), m_rules(rules)
    {
    }
    const zasm::SourceRules& rules() const { return m_rules; }

    // Called once, the first time a name has no value: it adds the equ lines
    // the reading has not reached yet, which the assembler's second pass knows.
    void setReadAhead(std::function<void(Values&)> readAhead)
    {
        m_readAhead = std::move(readAhead);
    }

    void addEqu(std::string key, std::string_view operand, const std::string& scope)
    {
        m_equs.try_emplace(std::move(key), Equ{operand, scope});
    }
    std::optional<qint64> value(const std::string& key);
    std::optional<qint64> evaluate(std::string_view operand, const std::string& scope);

private:
    struct Equ {
        std::string_view operand;
        std::string scope; // the label its local names are read under
    };
    const QHash<QByteArray, qint64>& m_build;
    const zasm::SourceRules& m_rules;
    std::unordered_map<std::string, Equ> m_equs;
    std::unordered_map<std::string, std::optional<qint64>> m_known;
    std::function<void(Values&)> m_readAhead;
    int m_depth = 0;
};

// An expression's symbols looked up in Values; local names under the scope given.
class ValueContext final : public zasm::SymbolContext {
public:
    ValueContext(Values& values, const std::string& scope, const zasm::SourceRules& rules)
        : m_values(values), m_scope(scope), m_rules(rules)
    {
        dialect = rules.dialect;
        pragmas = rules.pragmas;
    }
    Lookup lookupSymbol(std::string_view name) override
    {
        std::string key = zasm::isLocalName(name, m_rules) ? m_scope : std::string();
        key.append(name);
        const auto v = m_values.value(key);
        return v ? Lookup{*v, true} : Lookup{};
    }
    int64_t locationCounter() const override { return 0; }

private:
    Values& m_values;
    const std::string& m_scope;
    const zasm::SourceRules& m_rules;
};

std::optional<qint64> Values::value(const std::string& key)
{
    if (const auto it = m_build.constFind(QByteArray::fromStdString(key)); it != m_build.constEnd())
        return *it;
    if (const auto known = m_known.find(key); known != m_known.end())
        return known->second;
    auto equ = m_equs.find(key);
    if (equ == m_equs.end() && m_readAhead) {
        const auto readAhead = std::move(m_readAhead);
        m_readAhead = nullptr;
        readAhead(*this);
        equ = m_equs.find(key);
    }
    // A name defined through itself, or too deep to follow, has no value here.
    constexpr int kMaxDepth = 32;
    if (equ == m_equs.end() || m_depth >= kMaxDepth)
        return std::nullopt;
    m_known[key] = std::nullopt; // while it is being evaluated
    ++m_depth;
    const std::optional<qint64> v = evaluate(equ->second.operand, equ->second.scope);
    --m_depth;
    m_known[key] = v;
    return v;
}

std::optional<qint64> Values::evaluate(std::string_view operand, const std::string& scope)
{
    ValueContext context(*this, scope, m_rules);
    size_t used = 0;
    const zasm::ExpressionResult r = zasm::evaluateExpression(operand, context, &used);
    if (!r.error.empty() || !r.known || used != operand.size())
        return std::nullopt;
    return r.value;
}

// One instruction encoded on its own. A name without a value is either left
// unknown, so the encoder takes the smallest form, or given the address of
// the instruction itself, far from the direct page and from zero, so that it
// takes the largest form an address or offset can need while a branch to it
// stays short.
class LineContext final : public zasm::AssemblyContext {
public:
    enum class Guess { Smallest, Largest };

    LineContext(Values& values, const std::string& scopeName, Guess guess)
        : m_values(values), m_scopeName(scopeName), m_guess(guess)
    {
        startPass();
        scope = m_scopeName; // after startPass, which forgets it
    }

    Lookup lookupSymbol(std::string_view name) override
    {
        if (const auto v = m_values.value(std::string(keyOf(name))))
            return {*v, true};
        if (m_guess == Guess::Largest)
            return {locationCounter(), true};
        return {};
    }

private:
    Values& m_values;
    std::string m_scopeName;
    Guess m_guess;
};

struct Encoded {
    std::vector<std::uint8_t> bytes;
    bool failed = false;
};

Encoded encodeLine(std::string_view mnemonic, std::string_view operand, bool cpu6309, int dp,
    Values& values, const std::string& scope, LineContext::Guess guess)
{
    LineContext context(values, scope, guess);
    context.cpu6309 = cpu6309;
    context.dp = static_cast<std::uint8_t>(dp);
    // Away from the direct page, so that a guessed address is never in it.
    context.image.setPc(dp == 0x40 ? 0x8000 : 0x4000);
    zasm::InstructionEncoder encoder(context);
    Encoded out;
    encoder.encode(mnemonic, operand);
    if (context.errorCount > 0 && guess == LineContext::Guess::Largest) {
        // Only a wrong guess failed (an immediate byte given an address): no larger form.
        out.failed = true;
        return out;
    }
    for (const auto& segment : context.image.segments())
        out.bytes.insert(out.bytes.end(), segment.bytes.begin(), segment.bytes.end());
    out.failed = out.bytes.empty();
    return out;
}

// The lines of a text one by one, without their line ends, as the assembler
// and the editor count them.
class LineReader {
public:
    explicit LineReader(const QByteArray& text)
        : m_source(text.constData(), size_t(text.size())) { }
    bool next(std::string_view& line)
    {
        if (m_pos > m_source.size())
            return false;
        line = zasm::takeLine(m_source, m_pos);
        return true;
    }
    size_t position() const { return m_pos; }
    void setPosition(size_t pos) { m_pos = pos; }

private:
    std::string_view m_source;
    size_t m_pos = 0;
};

bool isEquWord(const std::string& word)
{
    return word == "equ" || word == "=";
}

bool opensScope(
    const zasm::SourceLine& line, const std::string& word, const zasm::SourceRules& rules)
{
    return zasm::labelOpensScope(line.label, rules.dialect, rules.pragmas) && !isEquWord(word) &&
        word != "set";
}

// The name a label is defined under: a local one under the scope before it.
std::string definedName(
    std::string_view label, const std::string& scope, const zasm::SourceRules& rules)
{
    std::string key = zasm::isLocalName(label, rules) ? scope : std::string();
    key.append(label);
    return key;
}

std::string lowered(std::string_view word)
{
    std::string result(word);
    for (char& c : result)
        c = zasm::lowerChar(c);
    return result;
}

// Every line from byte `from` on that defines a name, as a label or by equ:
// `take` is given its fields, its lowered word, the name (a local one under
// its scope), the scope and the line's number counted from `from`.
template <typename Take>
void forEachDefinition(
    const QByteArray& text, size_t from, const zasm::SourceRules& rules, Take take)
{
    LineReader reader(text);
    reader.setPosition(from);
    std::string_view line;
    std::string scope;
    int blankScopes = 0;
    for (int lineNo = 0; reader.next(line); ++lineNo) {
        if (zasm::lineEndsScope(line, rules.dialect)) {
            scope = zasm::blankLineScope(++blankScopes);
            continue;
        }
        const zasm::SourceLine fields = zasm::splitSourceLine(line);
        if (fields.comment || fields.label.empty())
            continue;
        const std::string word = lowered(fields.word);
        if (opensScope(fields, word, rules))
            scope = std::string(fields.label);
        take(fields, word, definedName(fields.label, scope, rules), scope, lineNo);
    }
}

// The lines names are first defined on: read only when an ifdef asks.
std::unordered_map<std::string, int> firstDefinitions(
    const QByteArray& text, const zasm::SourceRules& rules)
{
    std::unordered_map<std::string, int> lines;
    forEachDefinition(text, 0, rules,
        [&](const zasm::SourceLine&, const std::string&, std::string name, const std::string&,
            int lineNo) { lines.try_emplace(std::move(name), lineNo); });
    return lines;
}

enum class Decided { No, Yes, Unknown };

// The if blocks the lines stand in, as the assembler takes them: a block is
// in when every block around it is; one whose condition waits for a build is
// neither, and what it holds is counted with that said.
class Conditions {
public:
    void open(Decided condition) { m_blocks.push_back({condition, false}); }
    void flip()
    {
        if (m_blocks.empty() || m_blocks.back().sawElse)
            return;
        Block& block = m_blocks.back();
        block.sawElse = true;
        if (block.condition != Decided::Unknown)
            block.condition = block.condition == Decided::Yes ? Decided::No : Decided::Yes;
    }
    void close()
    {
        if (!m_blocks.empty())
            m_blocks.pop_back();
    }
    Decided active() const
    {
        Decided result = Decided::Yes;
        for (const Block& block : m_blocks) {
            if (block.condition == Decided::No)
                return Decided::No;
            if (block.condition == Decided::Unknown)
                result = Decided::Unknown;
        }
        return result;
    }

private:
    struct Block {
        Decided condition;
        bool sawElse;
    };
    std::vector<Block> m_blocks;
};

} // namespace

CycleSum sumCycles(const QByteArray& text, int first, int last, bool cpu6309,
    const QHash<QByteArray, qint64>& buildValues, const zasm::SourceRules& rules)
{
    CycleSum sum;
    if (first > last)
        std::swap(first, last);
    Values values(buildValues, rules);
    LineReader reader(text);
    // The equ lines below the ones read so far, for a name used before it
    // is defined: read once, only if such a name turns up.
    values.setReadAhead([&text, &reader, &rules](Values& into) {
        forEachDefinition(text, reader.position(), rules,
            [&](const zasm::SourceLine& fields, const std::string& word, std::string name,
                const std::string& scope, int) {
                if (isEquWord(word))
                    into.addEqu(std::move(name), fields.operand, scope);
            });
    });
    // The assembler takes a name as defined from its line on; one the text
    // never defines may come from an included file, which only a build's
    // symbols tell.
    std::optional<std::unordered_map<std::string, int>> definitions;
    const auto defined = [&](std::string_view name, int lineNo) {
        if (!definitions)
            definitions = firstDefinitions(text, rules);
        if (const auto it = definitions->find(std::string(name)); it != definitions->end())
            return it->second < lineNo ? Decided::Yes : Decided::No;
        if (buildValues.contains(QByteArray(name.data(), qsizetype(name.size()))))
            return Decided::Yes;
        return buildValues.isEmpty() ? Decided::Unknown : Decided::No;
    };

    Conditions conditions;
    std::string scope;
    int dp = 0;
    const cpu::Cpu processor = cpu6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809;
    std::string_view line;
    int blankScopes = 0;
    for (int lineNo = 0; lineNo <= last && reader.next(line); ++lineNo) {
        if (zasm::lineEndsScope(line, rules.dialect) && conditions.active() != Decided::No) {
            scope = zasm::blankLineScope(++blankScopes);
            continue;
        }
        const zasm::SourceLine fields = zasm::splitSourceLine(line);
        if (fields.comment)
            continue;
        const std::string word = lowered(fields.word);
        if (word == "if" || word == "cond") {
            const auto v = values.evaluate(fields.operand, scope);
            conditions.open(v ? (*v != 0 ? Decided::Yes : Decided::No) : Decided::Unknown);
            continue;
        }
        if (word == "ifdef" || word == "ifndef") {
            Decided d = defined(fields.operand, lineNo);
            if (word == "ifndef" && d != Decided::Unknown)
                d = d == Decided::Yes ? Decided::No : Decided::Yes;
            conditions.open(d);
            continue;
        }
        if (word == "else") {
            conditions.flip();
            continue;
        }
        if (word == "endif" || word == "endc") {
            conditions.close();
            continue;
        }
        const Decided active = conditions.active();
        if (active == Decided::No)
            continue;
        if (opensScope(fields, word, rules))
            scope = std::string(fields.label);
        if (isEquWord(word) && !fields.label.empty()) {
            values.addEqu(definedName(fields.label, scope, rules), fields.operand, scope);
            continue;
        }
        if (word == "setdp") {
            const auto v = fields.operand.empty() ? std::optional<qint64>(0)
                                                  : values.evaluate(fields.operand, scope);
            if (v && *v >= 0 && *v <= 0xFF)
                dp = int(*v);
            continue;
        }
        if (lineNo < first || word.empty())
            continue;
        // The os9 directive is a system call: SWI2 and the call's number.
        const bool systemCall = word == "os9";
        if (!systemCall && cpu::findMnemonic(word).empty())
            continue;
        if (active == Decided::Unknown)
            sum.conditionsVary = true;
        if (systemCall) {
            static constexpr std::uint8_t kSwi2[] = {0x10, 0x3F, 0x00};
            const auto count = cpu::instructionCycles(kSwi2, sizeof kSwi2, processor);
            ++sum.instructions;
            sum.minimum += count->minimum;
            sum.maximum += count->maximum;
            continue;
        }
        const std::string_view operand =
            zasm::InstructionEncoder::takesNoOperand(word) ? std::string_view() : fields.operand;
        const Encoded small =
            encodeLine(word, operand, cpu6309, dp, values, scope, LineContext::Guess::Smallest);
        const auto smallCount = small.failed
            ? std::nullopt
            : cpu::instructionCycles(small.bytes.data(), small.bytes.size(), processor);
        if (!smallCount) {
            ++sum.uncounted;
            continue;
        }
        const Encoded large =
            encodeLine(word, operand, cpu6309, dp, values, scope, LineContext::Guess::Largest);
        const auto largeCount = large.failed
            ? std::nullopt
            : cpu::instructionCycles(large.bytes.data(), large.bytes.size(), processor);
        ++sum.instructions;
        sum.minimum += smallCount->minimum;
        sum.maximum += std::max(smallCount->maximum, largeCount ? largeCount->maximum : 0);
        if (smallCount->perByteMoved)
            ++sum.transfers;
        // Another form is another length or count; the bytes of the values differ anyway.
        if (largeCount &&
            (large.bytes.size() != small.bytes.size() ||
                largeCount->minimum != smallCount->minimum))
            sum.formsVary = true;
    }
    return sum;
}

QString cycleSumText(const CycleSum& sum, bool cpu6309)
{
    if (sum.instructions == 0)
        return {};
    QStringList lines;
    const QString cycles = sum.minimum == sum.maximum
        ? QString::number(sum.minimum)
        : QStringLiteral("%1 to %2").arg(sum.minimum).arg(sum.maximum);
    lines << QStringLiteral("%1 cycles in %2 instruction%3 (%4)")
                 .arg(cycles)
                 .arg(sum.instructions)
                 .arg(sum.instructions == 1 ? QString() : QStringLiteral("s"))
                 .arg(cpu6309 ? QStringLiteral("6309 native") : QStringLiteral("6809"));
    if (sum.transfers > 0)
        lines << (sum.transfers == 1
                ? QStringLiteral("TFM: 3 more for every byte it moves")
                : QStringLiteral("%1 TFM: 3 more for every byte each moves").arg(sum.transfers));
    if (sum.formsVary)
        lines << QStringLiteral("Some forms depend on values known after a build");
    if (sum.conditionsVary)
        lines << QStringLiteral("Some lines depend on conditions known after a build");
    if (sum.uncounted > 0)
        lines << QStringLiteral("%1 line%2 not counted: the instruction does not assemble")
                     .arg(sum.uncounted)
                     .arg(sum.uncounted == 1 ? QString() : QStringLiteral("s"));
    return lines.join(QLatin1Char('\n'));
}
