#pragma once
// The SAM's video registers as programs set them: each bit has a pair of addresses, the even
// one clearing it and the odd one setting it, whatever is written. $FFC0-$FFC5 are the three
// display mode bits V0-V2, $FFC6-$FFD3 the seven display offset bits F0-F6, which put the
// screen at F x 512. The other SAM bits (page, speed, memory size) change nothing here.

#include <cstdint>

namespace sim {

class Sam {
public:
    static constexpr std::uint16_t kFirst = 0xFFC0;
    static constexpr std::uint16_t kLast = 0xFFDF;

    // As Color BASIC leaves it: text mode, the screen at $0400.
    void reset()
    {
        m_mode = 0;
        m_offset = 0x0400 / 512;
    }

    void write(std::uint16_t address)
    {
        const int bit = (address - kFirst) >> 1;
        const bool set = address & 1;
        if (bit < 3)
            m_mode = std::uint8_t(set ? m_mode | 1u << bit : m_mode & ~(1u << bit));
        else if (bit < 10)
            m_offset =
                std::uint8_t(set ? m_offset | 1u << (bit - 3) : m_offset & ~(1u << (bit - 3)));
    }

    // V2 V1 V0: 0 text and semigraphics, 1-6 the graphics modes, 7 none (DMA).
    std::uint8_t mode() const { return m_mode; }
    std::uint16_t displayStart() const { return std::uint16_t(m_offset * 512); }

private:
    std::uint8_t m_mode = 0;
    std::uint8_t m_offset = 2;
};

} // namespace sim
