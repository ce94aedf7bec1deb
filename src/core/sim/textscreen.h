#pragma once
// The CoCo's text screen codes: bit 6 clear is inverse video, bit 7 set a
// semigraphics block. Shared by the ROM routines, the headless screen dump
// and the debugger's screen view.

#include <QString>

#include <cstdint>

namespace sim {

// The screen code BASIC stores for an ASCII character: lower-case letters
// become inverse capitals, as the CoCo shows them.
std::uint8_t screenCodeOfAscii(std::uint8_t character);

// The character a screen code shows as plain text: capitals, digits and signs
// as themselves, inverse letters in lower case, other inverse characters as
// themselves, a semigraphics block as the Unicode quadrant character of the
// quarters it lights (a blank when none is); its colour does not show.
QChar textOfScreenCode(std::uint8_t code);

} // namespace sim
