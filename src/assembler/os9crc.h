#pragma once
#include <cstddef>
#include <cstdint>

namespace zasm {

// The 24-bit CRC an OS-9 module ends with (polynomial $800063, started at $FFFFFF, bits taken
// most significant first). The module stores its complement, so that the CRC of a whole
// valid module, its own last three bytes included, is always $800FE3.
inline uint32_t os9Crc(const uint8_t* bytes, size_t count, uint32_t crc = 0xFFFFFF)
{
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint32_t>(bytes[i]) << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000)
                crc ^= 0x800063;
        }
        crc &= 0xFFFFFF;
    }
    return crc;
}

} // namespace zasm
