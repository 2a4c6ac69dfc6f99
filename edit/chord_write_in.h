// A chord written into the score as the note-entry window writes a column: a new column before
// the current one holding the chord's notes.
#pragma once

#include "song/song.h"

// Builds the chord in the song's entry column (owned by the current measure) with the given
// duration and inserts a copy before the current column, which then is the new column. False
// when memory ran out (the song stays whole; the caller reports it).
bool chordWriteIn(Song& song, int chordCode, int chordKind, int duration);
