// The state of one piano key of a keyboard model.
#pragma once

#include <cstdint>

struct KeyState {
    int8_t note = 0;     // MIDI note number
    int8_t pressed = 0;  // nonzero: shown pressed
    int16_t clef = 0;    // clef of the note pressing it: 0 treble, 1 bass
    int8_t finger = 0;   // 1 to 5 on a pressed key, 0 for none
    int8_t held = 0;     // nonzero: still sounding from an earlier position
    int8_t white = 0;    // 1 for a white key
};

// A white key is one whose note mod 12 is not 1, 3, 6, 8 or 10.
constexpr bool isWhiteNote(int note) {
    const int n = ((note % 12) + 12) % 12;
    return n != 1 && n != 3 && n != 6 && n != 8 && n != 10;
}
