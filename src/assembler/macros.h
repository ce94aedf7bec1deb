#pragma once
#include "nocaseindex.h"
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zasm {

// One macro: the lines between its macro and endm lines, as written.
struct Macro {
    std::string name;
    int line = 0; // where it was defined, for a second definition's error
    // Point into the source file's text, or into an expansion the assembler keeps for the pass.
    std::vector<std::string_view> body;
};

// The macros a pass has defined so far. Each pass defines them again as it reads their
// definitions, so every pass sees the same macros at the same lines.
class MacroTable {
public:
    // How deep one expansion may call another: a macro that calls itself without end stops here.
    static constexpr int kMaxDepth = 32;
    // What the expansions of one pass may make, counting each line's characters and 32 for
    // the line itself: macros that call each other twice over would otherwise make
    // billions of lines.
    static constexpr size_t kMaxExpansion = size_t(16) << 20;

    void clear();
    bool empty() const { return m_macros.empty(); }
    // True between a macro line and its endm: the lines are recorded, not assembled.
    bool recording() const { return m_recording; }
    // Starts a definition. When the name is taken already this pass, the lines are still
    // recorded (so that they are not assembled) but not kept under the name, and the macro
    // defined first is returned; otherwise nullptr.
    const Macro* begin(std::string_view name, int line);
    void record(std::string_view line) { m_macros.back().body.push_back(line); }
    void end() { m_recording = false; }
    // The macro called by a line's word, in any case; nullptr when there is none.
    const Macro* find(std::string_view word);

private:
    std::deque<Macro> m_macros; // never moved: an expansion holds its macro while it runs
    NoCaseIndex m_index;
    bool m_recording = false;
};

// The arguments of a call: the operand split at commas outside quotes and brackets; none when
// the operand is empty.
std::vector<std::string_view> macroArguments(std::string_view operand, Dialect dialect);

// One body line with the call's arguments put in: \1 to \9 and {n} give the nth argument
// (nothing when the call gives fewer), \* all of them as written.
std::string expandMacroLine(
    std::string_view line, const std::vector<std::string_view>& arguments, std::string_view all);

} // namespace zasm
