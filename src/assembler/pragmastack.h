#pragma once
#include "dialect.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zasm {

// What *pragmapush and *pragmapop keep: LWASM saves and restores each pragma on its own, so a
// pop gives back only the switches it names, each as its last push left it.
class PragmaStack {
public:
    // Saves the named switches of pragmas; returns the names it does not know.
    std::vector<std::string> push(const Pragmas& pragmas, std::string_view names);
    // Restores the named switches from their last push; returns the names it does not know.
    // Known names without a push left are added to unpushed and change nothing.
    std::vector<std::string> pop(
        Pragmas& pragmas, std::string_view names, std::vector<std::string>& unpushed);
    void clear() { m_saved.clear(); }

private:
    std::vector<std::pair<bool Pragmas::*, bool>> m_saved;
};

} // namespace zasm
