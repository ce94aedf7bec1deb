#include <core/sim/videoframe.h>

namespace sim {

namespace {
// By GM2-GM0: pixels across and pixel rows of CG1 RG1 CG2 RG2 CG3 RG3 CG6 RG6.
constexpr int kWidths[8] = {64, 128, 128, 128, 128, 128, 128, 256};
constexpr int kHeights[8] = {64, 64, 64, 96, 96, 192, 192, 192};
// By V2-V0, as the SAM counts addresses: bytes from one row to the next and the lines each
// row is shown on (mode 0, text, is never drawn here; 7 steps as 6).
constexpr int kSamBytes[8] = {32, 16, 32, 16, 32, 16, 32, 32};
constexpr int kSamLines[8] = {12, 3, 3, 2, 2, 1, 1, 1};
// PMODE 0-4: the VDG's GM bits and the SAM's V bits BASIC sets for each.
constexpr std::uint8_t kPmodeVdg[5] = {3, 4, 5, 6, 7};
constexpr std::uint8_t kPmodeSam[5] = {3, 4, 5, 6, 6};
} // namespace

int VideoMode::width() const
{
    return kWidths[vdgMode & 7];
}

int VideoMode::height() const
{
    return kHeights[vdgMode & 7];
}

int VideoMode::pmode() const
{
    if (!graphics)
        return -1;
    for (int pmode = 0; pmode < 5; ++pmode)
        if (vdgMode == kPmodeVdg[pmode] && samMode == kPmodeSam[pmode])
            return pmode;
    return -1;
}

VideoMode videoMode(std::uint8_t samMode, std::uint16_t displayStart, std::uint8_t vdgBits)
{
    VideoMode mode;
    mode.graphics = vdgBits & 0x80;
    mode.vdgMode = std::uint8_t((vdgBits >> 4) & 7);
    mode.colourSet = vdgBits & 0x08;
    mode.samMode = std::uint8_t(samMode & 7);
    mode.start = displayStart;
    return mode;
}

void renderGraphics(const std::uint8_t* memory, const VideoMode& mode, ScreenPixels& out)
{
    const int width = mode.width();
    const int bits = mode.bitsPerPixel();
    const int bytesPerLine = mode.bytesPerRow();
    const int stretch = ScreenPixels::kWidth / width; // screen pixels per mode pixel, across
    const int perByte = 8 / bits;
    const std::uint8_t mask = std::uint8_t((1u << bits) - 1);
    const int samBytes = kSamBytes[mode.samMode & 7];
    const int samLines = kSamLines[mode.samMode & 7];
    const int base = mode.colourSet ? int(VdgColour::Buff) : int(VdgColour::Green);
    for (int y = 0; y < ScreenPixels::kHeight; ++y) {
        const std::uint16_t row = std::uint16_t(mode.start + (y / samLines) * samBytes);
        VdgColour* line = out.pixels.data() + y * ScreenPixels::kWidth;
        for (int byte = 0; byte < bytesPerLine; ++byte) {
            const std::uint8_t value = memory[std::uint16_t(row + byte)];
            for (int p = 0; p < perByte; ++p) {
                const int shift = 8 - bits * (p + 1); // the leftmost pixel is the high bits
                const int index = (value >> shift) & mask;
                // Two colours: black and green or buff; four: green yellow blue red, or buff
                // cyan magenta orange with CSS set.
                const VdgColour colour = bits == 1 ? (index ? VdgColour(base) : VdgColour::Black)
                                                   : VdgColour(base + index);
                const int x = (byte * perByte + p) * stretch;
                for (int k = 0; k < stretch; ++k)
                    line[x + k] = colour;
            }
        }
    }
}

} // namespace sim
