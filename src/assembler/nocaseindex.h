#pragma once
#include "operandtext.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zasm {

// Hashes and compares names without regard to the case of their letters, so that a table of
// names in any case is searched with the name as written: no lowered copy is made per look-up.
struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept
    {
        uint64_t h = 14695981039346656037ull; // FNV-1a
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(lowerChar(c))) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        return equalsNoCase(a, b);
    }
};
// Names kept as first written, found in any case.
template <typename Value>
using NoCaseMap = std::unordered_map<std::string, Value, NoCaseHash, NoCaseEqual>;

// Names found in any case, to their position in a table (the macros, the structs). Every line's
// word is looked up once a source defines one, so a word whose first letter begins no name is
// answered without hashing it.
class NoCaseIndex {
public:
    void clear()
    {
        m_index.clear();
        m_firsts.fill(false);
    }
    bool empty() const { return m_index.empty(); }
    // Keeps the first position a name was given.
    void add(std::string_view name, size_t position)
    {
        if (name.empty())
            return;
        if (!m_index.contains(name))
            m_index.emplace(std::string(name), position);
        m_firsts[static_cast<unsigned char>(lowerChar(name[0]))] = true;
    }
    std::optional<size_t> find(std::string_view word)
    {
        if (word.empty() || !m_firsts[static_cast<unsigned char>(lowerChar(word[0]))])
            return std::nullopt;
        const auto it = m_index.find(word);
        if (it == m_index.end())
            return std::nullopt;
        return it->second;
    }

private:
    NoCaseMap<size_t> m_index;
    std::array<bool, 256> m_firsts{};
};

} // namespace zasm
