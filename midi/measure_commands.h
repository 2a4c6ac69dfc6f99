// The measure commands that rewrite notation through the quantisation: Quantize (the notes of
// a range of measures snapped to grids) and the clef transfer (notes above or below a boundary
// pitch moved to the other clef). These are the commands' work after their dialogs.
#pragma once

#include "song/song.h"

// Clef choices: 0 treble, 1 bass, 2 both. Measures by 0-based index, first to last. 0 on
// success; 1 when memory ran out (released and shown). The first measure of the range is
// current afterwards, every measure laid out again and the song marked as changed.
int quantizeMeasures(Song& song, int firstIndex, int lastIndex, int clefs, int noteOnGrid,
                     int durationGrid);

// Direction 0 moves treble notes below the boundary key to the bass, 1 moves bass notes above
// it to the treble; both clefs are then written again on 32nd-note grids. Results as above.
int transferNotes(Song& song, int firstIndex, int lastIndex, int direction, int boundary);

// The commands as the Measure Editing dialog runs them: the Quantize dialog (or the boundary
// dialog), the warning that the notation will be recreated, the work, and the first measure of
// the range shown. 0 when the notation was recreated, 1 when cancelled or failed.
int quantizeCommand(Song& song, int firstIndex, int lastIndex, int clefs);
int transferNotesCommand(Song& song, int firstIndex, int lastIndex, int direction);
