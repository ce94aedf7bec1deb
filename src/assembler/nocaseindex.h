#pragma once
#include "operandtext.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zasm {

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
        m_index.emplace(std::string(lowerInto(m_key, name)), position);
        m_firsts[static_cast<unsigned char>(lowerChar(name[0]))] = true;
    }
    std::optional<size_t> find(std::string_view word)
    {
        if (word.empty() || !m_firsts[static_cast<unsigned char>(lowerChar(word[0]))])
            return std::nullopt;
        lowerInto(m_key, word);
        const auto it = m_index.find(m_key);
        if (it == m_index.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::unordered_map<std::string, size_t> m_index;
    std::array<bool, 256> m_firsts{};
    std::string m_key;
};

} // namespace zasm
