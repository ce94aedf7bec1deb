#include "pragmastack.h"

namespace zasm {

std::vector<std::string> PragmaStack::push(const Pragmas& pragmas, std::string_view names)
{
    std::vector<std::string> unknown;
    for (std::string_view name : pragmaNames(names)) {
        bool Pragmas::*flag = pragmaFlagNamed(name);
        if (flag)
            m_saved.emplace_back(flag, pragmas.*flag);
        else
            unknown.emplace_back(name);
    }
    return unknown;
}

std::vector<std::string> PragmaStack::pop(
    Pragmas& pragmas, std::string_view names, std::vector<std::string>& unpushed)
{
    std::vector<std::string> unknown;
    for (std::string_view name : pragmaNames(names)) {
        bool Pragmas::*flag = pragmaFlagNamed(name);
        if (!flag) {
            unknown.emplace_back(name);
            continue;
        }
        bool found = false;
        // Searching from the newest entry makes nested pushes of one switch unwind in reverse. The
        // match may lie below others: after pushing A then B, popping A erases the entry under B's
        // and leaves B's waiting.
        for (size_t k = m_saved.size(); k-- > 0;) {
            if (m_saved[k].first == flag) {
                pragmas.*flag = m_saved[k].second;
                m_saved.erase(m_saved.begin() + static_cast<std::ptrdiff_t>(k));
                found = true;
                break;
            }
        }
        if (!found)
            unpushed.emplace_back(name);
    }
    return unknown;
}

} // namespace zasm
