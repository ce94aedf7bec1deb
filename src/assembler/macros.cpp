/*
 * Records macro definitions and expands calls to them line by line. A definition is begin, then
 * record for each body line, then end; a call is looked up with find, its operand split by
 * macroArguments and each body line passed through expandMacroLine. Without a clear between
 * passes, find would still return the earlier pass's definitions.
 */
#include "macros.h"

#include "operandtext.h"

namespace zasm {

void MacroTable::clear()
{
    m_macros.clear();
    m_index.clear();
    m_recording = false;
}

const Macro* MacroTable::begin(std::string_view name, int line)
{
    const Macro* taken = find(name);
    m_macros.push_back({std::string(name), line, {}});
    // A duplicate still becomes the newest entry, where record puts its lines, but the index stays
    // on the first definition.
    if (!taken)
        m_index.add(name, m_macros.size() - 1);
    m_recording = true;
    return taken;
}

const Macro* MacroTable::find(std::string_view word)
{
    const std::optional<size_t> at = m_index.find(word);
    return at ? &m_macros[*at] : nullptr;
}

std::vector<std::string_view> macroArguments(std::string_view operand, Dialect dialect)
{
    if (operand.empty())
        return {};
    return splitOperand(operand, dialect);
}

std::string expandMacroLine(
    std::string_view line, const std::vector<std::string_view>& arguments, std::string_view all)
{
    auto argument = [&](size_t n) {
        return n >= 1 && n <= arguments.size() ? arguments[n - 1] : std::string_view();
    };
    std::string out;
    out.reserve(line.size() + 16);
    // Inserted text goes straight to out and is not scanned again, so a \1 inside an argument
    // stays as written.
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (c == '\\' && next >= '1' && next <= '9') {
            out.append(argument(size_t(next - '0')));
            ++i;
        } else if (c == '\\' && next == '*') {
            out.append(all);
            ++i;
        } else if (c == '{' && next >= '0' && next <= '9') {
            // {n}, digits only: other braces (sizeof{name}) are left as they are.
            size_t k = i + 1;
            // {12} inserts arguments[11]. The limit keeps n from overflowing: {12345} stops at
            // 1234, meets 5 instead of the brace and is copied unchanged.
            size_t n = 0;
            while (k < line.size() && line[k] >= '0' && line[k] <= '9' && n < 1000)
                n = n * 10 + size_t(line[k++] - '0');
            if (k < line.size() && line[k] == '}') {
                out.append(argument(n));
                i = k;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace zasm
