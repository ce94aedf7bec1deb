#pragma once
#include <QString>
#include <cstdint>

// A font description in the fields and order the settings file stores it.
// Only height, weight, italic, underline and strike-out reach the screen font;
// the others are kept so that they are written back as they were read.
struct LogFont {
    int32_t height = 0; // negative: character height in pixels
    uint32_t width = 0;
    uint32_t escapement = 0;
    uint32_t orientation = 0;
    uint32_t weight = 0; // 100..900, the scale Qt 6 uses too
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    QString faceName; // at most 31 characters

    bool operator==(const LogFont&) const = default;
};
