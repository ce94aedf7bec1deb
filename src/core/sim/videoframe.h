#pragma once
// What the CoCo's VDG shows, decoded from the SAM's display mode and offset and the VDG bits
// of the second PIA's port B ($FF22: bit 7 graphics, bits 6-4 the graphics mode GM2-GM0, bit 3
// the colour set CSS), and the picture of a graphics mode as colour indexes, 256 x 192, for a
// view to paint. Text mode is left to the text screen (textscreen.h), which reads its 512
// bytes from the display start as well.

#include <array>
#include <cstdint>

namespace sim {

// The VDG's colours; a view chooses how each looks.
enum class VdgColour : std::uint8_t {
    Green,
    Yellow,
    Blue,
    Red,
    Buff,
    Cyan,
    Magenta,
    Orange,
    Black
};

struct VideoMode {
    bool graphics = false;
    std::uint16_t start = 0x0400; // the first byte shown
    std::uint8_t vdgMode = 0; // GM2-GM0
    bool colourSet = false; // CSS
    std::uint8_t samMode = 0; // V2-V0

    // Pixels across and down, and bits per pixel (1: two colours, 2: four), of the VDG's mode.
    int width() const;
    int height() const;
    int bitsPerPixel() const { return (vdgMode & 1) ? 1 : 2; }
    // The bytes one pixel row takes in memory, and their total.
    int bytesPerRow() const { return width() * bitsPerPixel() / 8; }
    int bytes() const { return bytesPerRow() * height(); }
    // BASIC's PMODE 0-4 when the VDG and the SAM are set as PMODE sets them, else -1.
    int pmode() const;
};

VideoMode videoMode(std::uint8_t samMode, std::uint16_t displayStart, std::uint8_t vdgBits);

struct ScreenPixels {
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 192;
    std::array<VdgColour, kWidth * kHeight> pixels{}; // row by row
    VdgColour at(int x, int y) const { return pixels[std::size_t(y * kWidth + x)]; }
};

// The graphics mode's picture, each of its pixels drawn over as many of the 256 x 192 as it
// covers. The SAM says where each pixel row starts (how many bytes it steps per row, how many
// lines it repeats one), as on the machine; memory past $FFFF wraps to $0000.
void renderGraphics(const std::uint8_t* memory, const VideoMode& mode, ScreenPixels& out);

} // namespace sim
