// An event list as a Standard MIDI File in memory: format 1, one track, 120 ticks per quarter
// note, running status. Marks are left out; their deltas go to the next written event.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/play_events.h"

struct MidiImage {
    uint8_t* data = nullptr;  // far memory
    std::size_t size = 0;
};

constexpr uint16_t kImageDivision = 120;

// The image, or an empty one (data null, farAllocFailed raised) when memory is short.
MidiImage writeMidiImage(const EventList& events);
void freeMidiImage(MidiImage& image);
