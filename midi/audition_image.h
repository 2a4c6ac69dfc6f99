// The audition image: an in-memory MIDI file of chosen tracks, each cut to a range of
// measures, that the import dialog plays to let the user hear the choice.
#pragma once

#include <cstdint>

#include "midi/midi_reader.h"
#include "sound/midi_image.h"

// Images of this size or more are refused (kImportTooLarge).
constexpr std::size_t kAuditionImageLimit = 65535;

// selected[i] chooses track i + 1; the summary gives each track's channel, volume and program.
// The image (free it with freeMidiImage), or an empty one with result kImportAborted (no
// selected track has events in the range), kImportNoMemory, kImportBadHeader,
// kImportReadError or kImportTooLarge.
MidiImage buildAuditionImage(MidiInput& in, uint16_t& result, int trackCount,
                             AttributeList* attributes, const uint8_t* selected,
                             const TrackSummary& summary, int first, int last);
