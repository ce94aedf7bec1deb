#pragma once
#include <cstdint>
#include <vector>

namespace zasm {

// The bytes one pass produces, as runs of consecutive addresses in the order the source
// emitted them. An org to another address or a reserved gap starts a new run.
class Image {
public:
    struct Segment {
        uint32_t start = 0;
        std::vector<uint8_t> bytes;
    };

    void reset()
    {
        m_segments.clear();
        m_pc = 0;
        m_open = false;
        m_overflowed = false;
    }
    uint32_t pc() const { return m_pc; }
    void setPc(uint32_t address)
    {
        if (address != m_pc)
            m_open = false;
        m_pc = address;
    }
    void skip(uint32_t count)
    {
        if (count)
            m_open = false;
        m_pc += count;
    }
    void putByte(uint8_t byte)
    {
        if (m_pc > 0xFFFF) {
            m_overflowed = true;
            ++m_pc;
            return;
        }
        if (!m_open) {
            m_segments.push_back({m_pc, {}});
            m_open = true;
        }
        m_segments.back().bytes.push_back(byte);
        ++m_pc;
    }
    void emit16(uint32_t word)
    {
        putByte(static_cast<uint8_t>(word >> 8));
        putByte(static_cast<uint8_t>(word));
    }
    // True once a byte was to go above $FFFF (it is dropped).
    bool overflowed() const { return m_overflowed; }
    const std::vector<Segment>& segments() const { return m_segments; }
    std::vector<Segment>& segments() { return m_segments; }
    bool empty() const { return m_segments.empty(); }

private:
    std::vector<Segment> m_segments;
    uint32_t m_pc = 0;
    bool m_open = false;
    bool m_overflowed = false;
};

} // namespace zasm
