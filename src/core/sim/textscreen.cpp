/*
 * Maps characters to screen codes and back to plain text by moving 32-code blocks: 'a' (0x61) is
 * stored as 0x01 and reads back as 'a', '0' (0x30) is stored as 0x70.
 */
#include "sim/textscreen.h"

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
    if (code & 0x80)
        return (code & 0x0F) ? QLatin1Char('#') : QLatin1Char(' ');
    const std::uint8_t glyph = code & 0x3F; // 0x00-0x1F '@'..'_', 0x20-0x3F ' '..'?'
    const char ascii = char(glyph < 0x20 ? glyph + 0x40 : glyph);
    // Only letters show their inverse form in the text; an inverse '5' (0x35) still reads '5'.
    if (!(code & 0x40) && ascii >= 'A' && ascii <= 'Z')
        return QLatin1Char(char(ascii - 'A' + 'a'));
    return QLatin1Char(ascii);
}

} // namespace sim
