#pragma once
#include "nocaseindex.h"
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zasm {

// A record layout declared between struct and endstruct: each field's offset from the start,
// the fields of a struct inside it included under "inner.field".
struct StructType {
    struct Field {
        std::string name; // as written after the struct's name and a dot
        int64_t offset = 0;
    };
    std::string name;
    int line = 0;
    int64_t size = 0;
    std::vector<Field> fields;
};

// The structs a pass has declared so far. Like macros, they are declared again each pass.
class StructTable {
public:
    // Far more than any record needs, and a bound on what structs within structs can add up to.
    static constexpr int64_t kMaxSize = 0x10000;
    static constexpr size_t kMaxFields = 4096;

    void clear();
    bool empty() const { return m_index.empty() && !m_open; }
    // True between struct and endstruct: lines declare fields and emit nothing.
    bool open() const { return m_open; }
    // False while reading a second declaration of a name: it defines no symbols.
    bool keeping() const { return m_keep; }
    StructType& current() { return m_types.back(); }
    // Starts a declaration; the struct declared earlier this pass under that name, if any
    // (the new one is then read but not kept under the name).
    const StructType* begin(std::string_view name, int line);
    void end();
    // The struct a line's word names, in any case; nullptr when there is none.
    const StructType* find(std::string_view word);

private:
    std::deque<StructType> m_types; // never moved: a declaration reads the structs it holds
    NoCaseIndex m_index;
    bool m_open = false;
    bool m_keep = false; // the open declaration's name was free
};

} // namespace zasm
