/*
 * Stores each declaration when it begins and makes it findable by name when it ends, unless the
 * name was taken.
 */
#include "structs.h"

#include "operandtext.h"

namespace zasm {

void StructTable::clear()
{
    m_types.clear();
    m_index.clear();
    m_open = false;
}

const StructType* StructTable::begin(std::string_view name, int line)
{
    const StructType* taken = find(name);
    // A repeated name gets an entry too, for current() to return; growing the deque leaves the
    // pointer in taken valid.
    StructType& type = m_types.emplace_back();
    type.name = std::string(name);
    type.line = line;
    m_keep = !taken;
    m_open = true;
    return taken;
}

void StructTable::end()
{
    // Known under its name only once complete: a struct cannot hold itself.
    if (m_open && m_keep)
        m_index.add(m_types.back().name, m_types.size() - 1);
    m_open = false;
}

const StructType* StructTable::find(std::string_view word)
{
    const std::optional<size_t> at = m_index.find(word);
    return at ? &m_types[*at] : nullptr;
}

} // namespace zasm
