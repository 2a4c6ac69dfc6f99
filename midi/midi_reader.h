// Reading Standard MIDI Files (formats 0 and 1): the header, a scan of all tracks for what the
// import shows and takes over, and the events of one track between two measures as an event
// list at 120 ticks per quarter note with measure and signature marks.
#pragma once

#include <cstdint>

#include "midi/import_result.h"
#include "midi/midi_input.h"
#include "sound/play_events.h"

struct MidiFileHeader {
    uint16_t format = 0;
    uint16_t trackCount = 0;
    int16_t division = 0;  // ticks per quarter note; negative: SMPTE time code
    uint64_t offset = 0;   // where "MThd" starts
    uint32_t length = 0;   // of the header chunk's data
};

constexpr int kTrackNameLength = 15;

// Per-track findings of the scan; every array has trackCount entries and may be absent.
struct TrackSummary {
    uint16_t* noteChannel = nullptr;   // 1..16 channel of the first note-on, 0 no note-on
    uint16_t* trackVolume = nullptr;   // controller 7 value, 0 none
    uint16_t* trackProgram = nullptr;  // program + 1, 0 none
    char (*trackName)[kTrackNameLength] = nullptr;  // zero-filled, not terminated when full
};

// Which messages besides note-on and note-off a track read keeps.
struct TrackFilter {
    bool polyAftertouch = false;
    bool controllers = false;
    bool programChanges = false;
    bool channelPressure = false;
    bool pitchBend = false;
};

// Reads forward until the four bytes of the tag have been seen in a row; false at the end.
bool findTag(MidiInput& in, const char* tag);

// kImportOk, kImportBadHeader or kImportReadError.
uint16_t readMidiHeader(MidiInput& in, MidiFileHeader& header);
// What the import refuses, in its order: format 2 or more, no tracks, division 0, SMPTE.
uint16_t checkMidiHeader(const MidiFileHeader& header);

// Ticks of the file as ticks at 120 per quarter note. An exact half rounds up and down in turn
// for the whole run of the program.
uint64_t scaleDelta(uint64_t ticks, int division);

// Ticks in a measure of that time signature, 0 when it cannot be counted with.
uint32_t measureLengthOf(unsigned numerator, unsigned denominatorPower);

// Fills the attribute list (tempo, key, time signature at measure starts), the measure count
// and the summary. kImportOk, kImportBadHeader, kImportReadError or kImportNoMemory.
uint16_t scanMidiTracks(MidiInput& in, AttributeList& attributes, int32_t& measureCount,
                        const TrackSummary& summary);

// Appends the events of track number track (from 1) from measure first to measure last to
// the list. kImportOk, kImportBadHeader, kImportReadError or kImportNoMemory; on failure the
// events read so far stay in the list.
uint16_t readMidiTrack(MidiInput& in, EventList& events, int track, int first, int last,
                       AttributeList* attributes, bool measureMarks, bool signatureMarks,
                       const TrackFilter& keep);
