// Songs written for the playback tests.
#pragma once

#include <filesystem>
#include <functional>

struct Song;

// Builds a new song with the model and saves it as the program would, under the DOS name in the
// run folder (the program's file services take DOS names).
void writeSong(const std::filesystem::path& folder, const char* name,
               const std::function<void(Song&)>& build);

// "PLAY.PNO", tempo 100, three measures of 4/4: quarters C5 D5 E5 F5 over halves C3 G2; quarters
// G5 A5 B5 C6 over a whole C3; a whole C5 over a whole rest.
void writePlaySong(const std::filesystem::path& folder);

// "TONES.PNO", tempo 100, treble only: A4, rest, C5, rest | A3, rest, E5, rest (quarters), so
// that every note starts out of silence.
void writeToneSong(const std::filesystem::path& folder);
