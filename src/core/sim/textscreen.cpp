#include <core/sim/textscreen.h>

namespace sim {

std::uint8_t screenCodeOfAscii(std::uint8_t character)
{
    if (character >= 0x80)
        return character;
    if (character >= 0x60)
        return std::uint8_t(character - 0x60);
    if (character >= 0x40)
        return character;
    if (character >= 0x20)
        return std::uint8_t(character + 0x40);
    return std::uint8_t(character + 0x40); // control characters show as inverse-free signs
}

QChar textOfScreenCode(std::uint8_t code)
{
    if (code & 0x80) {
        // By bits 3-0: top left, top right, bottom left, bottom right quarter lit.
        static constexpr char16_t kQuadrants[16] = {u' ', u'\u2597', u'\u2596', u'\u2584',
            u'\u259D', u'\u2590', u'\u259E', u'\u259F', u'\u2598', u'\u259A', u'\u258C', u'\u2599',
            u'\u2580', u'\u259C', u'\u259B', u'\u2588'};
        return QChar(kQuadrants[code & 0x0F]);
    }
    const std::uint8_t glyph = code & 0x3F; // 0x00-0x1F '@'..'_', 0x20-0x3F ' '..'?'
    const char ascii = char(glyph < 0x20 ? glyph + 0x40 : glyph);
    if (!(code & 0x40) && ascii >= 'A' && ascii <= 'Z')
        return QLatin1Char(char(ascii - 'A' + 'a'));
    return QLatin1Char(ascii);
}

} // namespace sim
