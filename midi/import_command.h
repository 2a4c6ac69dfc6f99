// The Import MIDI command: a file chosen in the directory dialog, scanned, a new song taking
// over its first tempo, key and time, the import dialog, then the chosen tracks notated into
// the clefs. The last file's name and dialog settings are remembered for the program's run.
#pragma once

#include <cstdint>

#include "midi/midi_import.h"
#include "song/song.h"

// 0 when a file was imported, 1 when the command ended without one.
int16_t importMidiFile(Song& song);

// The settings the dialog starts with for this file: the remembered ones when the same file
// was imported before (track numbers beyond its tracks become 1), else the defaults.
ImportSettings startingImportSettings(const char* path, const MidiScan& scan);
// Kept when the dialog is left, whichever way.
void rememberImportSettings(const char* path, const ImportSettings& settings);
void forgetImportSettings();

// The track list work file: one line per track, "trk %-3d:" and the track's name, or
// "empty track" and four blanks for a track without notes. False when it cannot be written.
constexpr const char* kTrackListFile = "KORVA$$1.TMP";
bool writeTrackList(const char* dosPath, const MidiScan& scan);
