// The song's playing settings, stored in this order as words in song and buffer files.
#pragma once

#include <cstdint>

struct SongSettings {
    int16_t tempo = 100;           // 1..999
    int16_t trebleChannel = 1;     // MIDI channel 1..16, 0 = silent
    int16_t bassChannel = 2;       // 0..16
    int16_t trebleVolume = 100;    // 0..127
    int16_t bassVolume = 100;      // 0..127
    int16_t trebleInstrument = 1;  // General MIDI program 1..128
    int16_t bassInstrument = 1;    // 1..128

    bool operator==(const SongSettings&) const = default;
};
