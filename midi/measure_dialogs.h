// The dialogs of the measure commands: the Quantize dialog's grids and the clef boundary, a
// MIDI note value chosen with a marker over the score.
#pragma once

#include "song/song.h"

// The grids chosen (note-on 4..32, duration 4..32 or 33 for "?"); false when cancelled. The
// grids start as given.
bool quantizeDialog(int& noteOnGrid, int& durationGrid);

// Direction 0 asks for the treble clef's lower boundary, 1 for the bass clef's upper one. The
// MIDI note value, or -1 when cancelled. The key of the song's current measure alters the
// marker's letters.
int boundaryDialog(const Song& song, int direction);

// The marker's places: half lines of the score from its top, 2 × line for a line and one more
// for the space below it, 0 to 51.
constexpr int kBoundaryPlaces = 52;
// The pitch of a place in a clef's staff: the white key counted from middle C (line 11 of the
// treble, line 17 of the bass), sharpened or flattened as the key gives its letter; 0 when
// outside the MIDI range.
int boundaryPitch(int halfLine, int clef, int key);
