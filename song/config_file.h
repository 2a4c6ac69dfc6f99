// "KORVA.CFG": five words of global settings kept between runs.
#pragma once

#include <cstdint>

struct GlobalConfig {
    int16_t chordNoteLength = 60;   // 1..480
    int16_t chordArpeggio = 0;      // 0..480
    int16_t tutorAutoDelay = 0;     // 0..9999
    int16_t tutorMeasureCount = 1;  // measures per Tutor run, 1..999
    // The "3D draw" setting (0 or 1) has one home, the flag the keyboard drawing reads; the
    // file's last word is read into it and written from it. Without a home the word is
    // skipped on reading and written as 0.
    int16_t* draw3D = nullptr;
};

extern const char kConfigFileName[];  // "KORVA.CFG"

// Reads the words in order over the defaults; a missing or short file keeps the defaults for
// what it lacks, and a value outside its range keeps the default.
void loadConfig(GlobalConfig& config, const char* path = kConfigFileName);
// Replaces the file safely; false when it could not be written (the caller ignores it).
bool storeConfig(const GlobalConfig& config, const char* path = kConfigFileName);
