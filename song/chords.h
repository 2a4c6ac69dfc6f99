// Chords of a column: recognition, names for the chord labels, and building a chord's notes.
#pragma once

#include "song/column.h"

// Key signature code of a chord (major: its root's key; minor: the relative major), the side
// of the measure key choosing between two spellings; -1 for 24 and 25.
int chordKey(int chordCode, int measureKey);
// Root name ("C", "F#m", "Bbm"...) by the side of the measure key; "" for 24 and 25.
const char* chordRootName(int chordCode, int measureKey);
const char* chordKindSuffix(int chordKind);
// Semitone offsets above the root, ended by -1.
const int* chordPattern(int chordCode, int chordKind);

// chordCode and chordKind from the treble notes, with the lowest bass note as first root.
void recogniseChord(Column& column);
// The label from chordCode and chordKind (with "/bass" when the bass note differs); a user
// label stays.
void nameChord(Column& column);
// Adds the chord's notes: the root at 48.. in the bass, the pattern from 60 + root in the treble.
void buildChord(Column& column, int chordCode, int chordKind, int duration);
