// The assembler's headers come before any of Qt's, whose emit macro would
// otherwise rewrite the name of the assembler's Image::emit.
#include "assemblycontext.h"
#include "instructionencoder.h"
#include "operandtext.h"
#include "sourceline.h"

#include "navigator/selectioncycles.h"

#include "cpu/instructioncycles.h"

#include <QStringList>

#include <algorithm>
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
    explicit Values(const QHash<QByteArray, qint64>& build) : m_build(build) { }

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
    std::unordered_map<std::string, Equ> m_equs;
    std::unordered_map<std::string, std::optional<qint64>> m_known;
    int m_depth = 0;
};

// An expression's symbols looked up in Values; local names under the scope given.
class ValueContext final : public zasm::SymbolContext {
public:
    ValueContext(Values& values, const std::string& scope) : m_values(values), m_scope(scope) { }
    Lookup lookupSymbol(std::string_view name) override
    {
        std::string key = zasm::AssemblyContext::isLocal(name) ? m_scope : std::string();
        key.append(name);
        const auto v = m_values.value(key);
        return v ? Lookup{*v, true} : Lookup{};
    }
    int64_t locationCounter() const override { return 0; }

private:
    Values& m_values;
    const std::string& m_scope;
};

std::optional<qint64> Values::value(const std::string& key)
{
    if (const auto it = m_build.constFind(QByteArray::fromStdString(key)); it != m_build.constEnd())
        return *it;
    if (const auto known = m_known.find(key); known != m_known.end())
        return known->second;
    const auto equ = m_equs.find(key);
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
    ValueContext context(*this, scope);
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

std::string lowered(std::string_view word)
{
    std::string result(word);
    for (char& c : result)
        c = zasm::lowerChar(c);
    return result;
}

} // namespace

CycleSum sumCycles(const QByteArray& text, int first, int last, bool cpu6309,
    const QHash<QByteArray, qint64>& buildValues)
{
    CycleSum sum;
    if (first > last)
        std::swap(first, last);
    Values values(buildValues);
    std::string scope;
    int dp = 0;
    const cpu::Cpu processor = cpu6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809;
    const std::string_view source(text.constData(), size_t(text.size()));
    size_t pos = 0;
    for (int lineNo = 0; lineNo <= last && pos <= source.size(); ++lineNo) {
        size_t end = source.find('\n', pos);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const zasm::SourceLine fields = zasm::splitSourceLine(line);
        if (fields.comment)
            continue;
        const std::string word = lowered(fields.word);
        if (!fields.label.empty() && !zasm::AssemblyContext::isLocal(fields.label) &&
            word != "equ" && word != "=" && word != "set")
            scope = std::string(fields.label);
        if ((word == "equ" || word == "=") && !fields.label.empty()) {
            std::string key = zasm::AssemblyContext::isLocal(fields.label) ? scope : std::string();
            key.append(fields.label);
            values.addEqu(std::move(key), fields.operand, scope);
            continue;
        }
        if (word == "setdp") {
            const auto v = fields.operand.empty() ? std::optional<qint64>(0)
                                                  : values.evaluate(fields.operand, scope);
            if (v && *v >= 0 && *v <= 0xFF)
                dp = int(*v);
            continue;
        }
        if (lineNo < first || word.empty() || cpu::findMnemonic(word).empty())
            continue;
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
    if (sum.uncounted > 0)
        lines << QStringLiteral("%1 line%2 not counted: the instruction does not assemble")
                     .arg(sum.uncounted)
                     .arg(sum.uncounted == 1 ? QString() : QStringLiteral("s"));
    return lines.join(QLatin1Char('\n'));
}
