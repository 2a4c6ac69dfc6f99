// The event builder: the song's measures as a time-ordered event list (note-on, note-off,
// program change, volume) and the list of tempo, key and time signature per measure.
#pragma once

#include <cstdint>

#include "song/song.h"
#include "sound/play_events.h"

// Walks from the song's current measure to the measure with the 0-based index lastIndex (999:
// to the end). Options for export and notation: clampToMeasure cuts each clef at the measure's
// length, withSignatures adds key and time signature marks where they change, withMeasureMarks
// a MeasureEndMark after every measure. Without options the music starts after a lead-in of an
// eighth of a quarter note. 1 on success, 0 when memory ran out (after asking the program to
// release memory). The song's current measure and cursors are left as they were.
int buildPlayEvents(Song& song, EventList& events, AttributeList* attributes, int lastIndex,
                    bool clampToMeasure, bool withSignatures, bool withMeasureMarks);

// Volume (controller 7) and program change of both clefs at time 0, for channels that are on.
int addChannelSetup(const SongSettings& settings, EventList& events);

// The notes of one column, bass then treble, as a chord of chordLength ticks whose notes
// start arpeggio ticks apart. measureNode is the node of the column's measure in the song's
// measure list (null for a column outside the song); with skipTieContinuations a note that
// continues a tie from an earlier column sounds no more. 1 on success, 0 without memory.
int buildColumnEvents(const Song& song, const Column& column, const FarListNode* measureNode,
                      const FarListNode* columnNode, int chordLength, int arpeggio,
                      bool skipTieContinuations, EventList& events);
