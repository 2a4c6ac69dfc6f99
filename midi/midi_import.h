// Importing a MIDI file into the song: the header checks and scan, the new song taking over
// the file's first tempo, key and time, and the chosen tracks read and notated into the clefs.
// The import command's dialogs and korvatool's import both run through these steps.
#pragma once

#include <cstdint>

#include "midi/import_result.h"
#include "midi/midi_hooks.h"
#include "midi/midi_reader.h"
#include "song/song.h"

struct ImportSettings {
    int16_t clefChoice = 2;  // 0 Treble, 1 Bass, 2 Both
    int16_t trebleTrack = 1;
    int16_t bassTrack = 1;
    int16_t fromMeasure = 1;
    int16_t toMeasure = 1;
    int16_t noteOnGrid = 16;    // 4, 8, 16, 32
    int16_t durationGrid = 33;  // 4, 8, 16, 32, 33 ("?")
};

// What the scan of one file found; owns the attribute list and the summary arrays.
struct MidiScan {
    MidiFileHeader header;
    AttributeList attributes;
    int32_t measureCount = 1;
    TrackSummary summary;

    MidiScan() = default;
    MidiScan(const MidiScan&) = delete;
    MidiScan& operator=(const MidiScan&) = delete;
    ~MidiScan();

    int trackCount() const { return header.trackCount; }
    bool hasNotes(int track) const { return summary.noteChannel[track - 1] != 0; }
};

// Reads and checks the header, then scans every track. kImportOk or the reason.
uint16_t scanMidiFile(MidiInput& in, MidiScan& scan);

// The dialog's defaults for a scanned file: the first and second tracks with notes, every
// measure found (at most 999).
ImportSettings defaultImportSettings(const MidiScan& scan);

// A new song with the file's first tempo, key and time signature.
void startImportedSong(Song& song, MidiScan& scan);

// Reads and notates the chosen clefs, each from its track, and takes over the tracks'
// channels, volumes and programs. When a clef fails the song starts anew (nothing of the
// import stays); a read error has been shown, an interruption has not. kImportOk,
// kImportAborted (interrupted), kImportNoMemory or the track's read result.
uint16_t importTracks(Song& song, MidiInput& in, MidiScan& scan, const ImportSettings& settings,
                      bool interruptible);
