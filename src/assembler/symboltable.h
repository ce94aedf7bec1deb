#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zasm {

struct Symbol {
    int64_t value = 0;
    int definedPass = 0; // the last pass that gave it a value; 0 = never
    bool isSet = false; // defined by set: may change its value along the source
    bool referencedEarly = false; // used in this pass before this pass defined it
    bool earlyKnown = false; // what that early use saw
    int64_t earlyValue = 0;
    int line = 0; // where it was defined, for the symbol listing
};

// Names to symbols; names are kept in the table's own storage.
class SymbolTable {
public:
    SymbolTable() { m_index.reserve(1024); }
    Symbol* find(std::string_view name)
    {
        const auto it = m_index.find(name);
        return it == m_index.end() ? nullptr : &m_symbols[it->second];
    }
    Symbol& obtain(std::string_view name)
    {
        const auto it = m_index.find(name);
        if (it != m_index.end())
            return m_symbols[it->second];
        const std::string_view kept = keep(name);
        m_index.emplace(kept, static_cast<uint32_t>(m_symbols.size()));
        m_names.push_back(kept);
        return m_symbols.emplace_back();
    }
    // The name as the table keeps it, which lives as long as the table; empty when the table
    // has no symbol of that name.
    std::string_view keptName(std::string_view name) const
    {
        const auto it = m_index.find(name);
        return it == m_index.end() ? std::string_view() : it->first;
    }
    size_t size() const { return m_symbols.size(); }
    std::string_view nameAt(size_t i) const { return m_names[i]; }
    Symbol& at(size_t i) { return m_symbols[i]; }
    const Symbol& at(size_t i) const { return m_symbols[i]; }

private:
    std::string_view keep(std::string_view name)
    {
        constexpr size_t kBlock = 64 * 1024;
        if (m_blocks.empty() || m_blocks.back().size() + name.size() > m_blocks.back().capacity()) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(std::max(kBlock, name.size()));
        }
        std::string& block = m_blocks.back();
        const size_t at = block.size();
        block.append(name);
        return std::string_view(block.data() + at, name.size());
    }

    std::deque<std::string> m_blocks; // never reallocated once reserved
    std::unordered_map<std::string_view, uint32_t> m_index;
    std::deque<Symbol> m_symbols;
    std::vector<std::string_view> m_names;
};

} // namespace zasm
