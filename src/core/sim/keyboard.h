#pragma once
// The CoCo's keyboard as a program meets it: keys typed into the simulator queue here and
// are handed out one at a time, either whole to the ROM's keyboard poll (POLCAT) or as a
// key held down in the matrix the first PIA scans. The matrix has the columns on port B
// ($FF02, PB0-PB7, driven low to select) and the rows on port A ($FF00, PA0-PA6, read low
// where a selected column's key is down):
//   PA0  @ A B C D E F G        PA4  0 1 2 3 4 5 6 7
//   PA1  H I J K L M N O        PA5  8 9 : ; , - . /
//   PA2  P Q R S T U V W        PA6  ENTER CLEAR BREAK - - - - SHIFT
//   PA3  X Y Z up down left right space
// A key goes down at the first scan that selects any column, stays down for two video
// fields and is then up for one before the next key may go down, so that a program that
// debounces, or waits for the key to come up, sees one clean press.

#include <cstdint>
#include <deque>

namespace sim {

class Keyboard {
public:
    static constexpr std::uint64_t kFieldCycles = 262 * 57; // as SyncPia counts a field
    static constexpr std::uint64_t kHoldCycles = 2 * kFieldCycles;
    static constexpr std::uint64_t kReleaseCycles = kFieldCycles;

    // Queues a key by the code POLCAT gives for it: ASCII, $0D ENTER, $0C CLEAR, $03 BREAK,
    // $5E up, $0A down, $08 left, $09 right. Lower-case letters are SHIFT with the letter.
    void type(std::uint8_t key) { m_keys.push_back(key); }
    void clear();

    // The next key for the keyboard poll, 0 when none waits; one held in the matrix counts.
    std::uint8_t takeKey();

    // What port A reads when the columns set in `selected` are driven low, at cycle `now`.
    // Bit 7 (the joystick comparator) reads high.
    std::uint8_t rows(std::uint8_t selected, std::uint64_t now);

    // Where a key sits in the matrix: row 0-6, column 0-7, and whether SHIFT goes with it;
    // row -1 for a code no key gives.
    struct Place {
        int row = -1;
        int column = 0;
        bool shift = false;
    };
    static Place placeOf(std::uint8_t key);

private:
    std::deque<std::uint8_t> m_keys;
    bool m_down = false; // the front key was pressed at m_downAt
    std::uint64_t m_downAt = 0;
};

} // namespace sim
