// Fixture songs that together use every notation rule: key and time changes with naturals,
// every bar type, beams by beat unit with second and third beams and stubs, triplets, seconds
// in chords, accidentals, dots, rests above notes, ledger lines and octave dashes, ties inside
// a measure and across bar lines, chord labels and lyrics.
#pragma once

#include <vector>

struct Song;

struct ScoreFixtureSong {
    const char* fileName;  // the song file it is saved as
    const char* shows;     // one line for the proof sheet
    void (*build)(Song& song);
};

const std::vector<ScoreFixtureSong>& scoreFixtureSongs();
