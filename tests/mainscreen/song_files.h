// Song files written byte by byte for the main-screen tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A treble quarter note in the octave from middle C (step 0..6 for C..B).
struct TrebleNote {
    int pitch, step;
    bool tie;
};
// A song file of 4/4 measures: a column per treble note, then each measure's final empty
// column; every measure but the last ends with a single bar line, the last is open.
std::string songFile(const std::vector<std::vector<TrebleNote>>& measures,
                     int16_t trebleChannel = 1);
