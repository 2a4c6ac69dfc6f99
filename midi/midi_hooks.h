// What the program gives the MIDI commands: the status line, the view of the song and whether
// the sound device plays MIDI. Empty slots do nothing (tools, tests).
#pragma once

#include <cstdint>

struct MidiHooks {
    void (*statusNotice)(const char* text) = nullptr;  // shown until restored
    void (*restoreStatusLine)() = nullptr;
    void (*showSong)() = nullptr;  // the song's first measure on screen
    // The measure of that index current and the score drawn again.
    void (*showMeasure)(int32_t index) = nullptr;
    // Whether the open sound device plays MIDI (not quiet or the PC speaker).
    bool (*midiInterface)() = nullptr;
};
extern MidiHooks midiHooks;
