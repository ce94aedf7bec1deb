#include <core/sim/keyboard.h>

#include <string_view>

namespace sim {

namespace {
// The matrix by row, column 0 first; '\0' where no character names the key.
constexpr std::string_view kRows[7] = {"@ABCDEFG", "HIJKLMNO", "PQRSTUVW",
    std::string_view("XYZ\x5E\x0A\x08\x09 ", 8), "01234567", "89:;,-./",
    std::string_view("\x0D\x0C\x03\0\0\0\0\0", 8)};
// The characters SHIFT makes of the digit and sign keys, by the key's own character.
constexpr std::string_view kShifted = "!1\"2#3$4%5&6'7(8)9*:+;<,=->.?/";
constexpr int kShiftRow = 6;
constexpr int kShiftColumn = 7;
} // namespace

void Keyboard::clear()
{
    m_keys.clear();
    m_down = false;
}

Keyboard::Place Keyboard::placeOf(std::uint8_t key)
{
    bool shift = false;
    if (key >= 'a' && key <= 'z') {
        key = std::uint8_t(key - 'a' + 'A');
        shift = true;
    } else if (const auto at = kShifted.find(char(key));
               at != std::string_view::npos && !(at & 1)) {
        key = std::uint8_t(kShifted[at + 1]);
        shift = true;
    }
    if (key == 0)
        return {};
    for (int row = 0; row < 7; ++row)
        if (const auto column = kRows[row].find(char(key)); column != std::string_view::npos)
            return {row, int(column), shift};
    return {};
}

std::uint8_t Keyboard::takeKey()
{
    if (m_keys.empty())
        return 0;
    const std::uint8_t key = m_keys.front();
    m_keys.pop_front();
    m_down = false;
    return key;
}

std::uint8_t Keyboard::rows(std::uint8_t selected, std::uint64_t now)
{
    // The cycle counter was set back: a key that was down is pressed again from here.
    if (m_down && now < m_downAt)
        m_downAt = now;
    if (m_down && now >= m_downAt + kHoldCycles + kReleaseCycles) {
        m_keys.pop_front();
        m_down = false;
    }
    // A code no key gives is dropped rather than blocking the keys behind it.
    while (!m_down && !m_keys.empty() && placeOf(m_keys.front()).row < 0)
        m_keys.pop_front();
    if (!m_down && !m_keys.empty() && selected != 0) {
        m_down = true;
        m_downAt = now;
    }
    std::uint8_t value = 0xFF;
    if (m_down && now < m_downAt + kHoldCycles) {
        const Place place = placeOf(m_keys.front());
        if (selected & (1u << place.column))
            value &= std::uint8_t(~(1u << place.row));
        if (place.shift && (selected & (1u << kShiftColumn)))
            value &= std::uint8_t(~(1u << kShiftRow));
    }
    return value;
}

} // namespace sim
