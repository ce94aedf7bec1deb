#pragma once
#include <QFont>
#include <optional>

// The editor fonts in use. A role without a font is made at start-up from the
// default description; hex font 1 (the addresses) is made once and never changed.
struct FontSet {
    std::optional<QFont> readout;
    std::optional<QFont> text;
    std::optional<QFont> code;
    std::optional<QFont> hex1;
    std::optional<QFont> hex2;
};
