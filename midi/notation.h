// Notation of a clef's timed events: quantised, cut into writable notes and written into the
// song's measures as columns, silences filled with rests.
#pragma once

#include <cstdint>

#include "song/song.h"
#include "sound/play_events.h"

// What the status line shows while notating: the clef's text, the step and, while writing
// measures, the measure number (-1 otherwise). Null shows nothing.
extern void (*notationStatus)(const char* clefText, const char* stepText, int measure);

// Writes the list into the clef from the song's current measure on, whose time signature gives
// the first measure's length; the clef's earlier notes in the measures reached are replaced.
// 1 when interrupted, out of memory or given no events, else 0.
int notateEvents(Song& song, EventList& events, int clef, int noteOnGrid, int durationGrid,
                 bool interruptible);

// A key signature count (sharps positive, flats negative) as a key code, -1 when out of range.
int keyCodeOfSharps(int sharps);
