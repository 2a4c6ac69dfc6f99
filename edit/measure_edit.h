// The work of the Measure Editing dialog on the song: cut, copy, paste, merge and insert of whole
// measures through the measure buffer. Nothing here draws or asks; the command around the dialog
// asks, moves the view and redraws. Measures are given by 0-based index.
#pragma once

#include <cstdint>

#include "song/song.h"

// The operation the dialog returns.
enum MeasureOperation : int {
    kMeasureNone = 0,
    kMeasureCut = 1,
    kMeasureCopy = 2,
    kMeasurePaste = 3,
    kMeasureMerge = 4,
    kMeasureInsert = 5,
    kMeasureShift = 6,
    kMeasureQuantize = 7,
};
// Clef choices of the dialog: kTreble, kBass or both.
constexpr int kBothClefs = 2;

// Every operation returns 0 when done, 1 when memory ran out: then what was done stays and the
// memory was released (the buffer emptied); the caller shows kNotEnoughMemory.

// The buffer gets the measures first..last (one clef of them, lyrics emptied, or both whole);
// with both clefs the song's measures go, otherwise that clef of them is cleared. The cursor is
// left on the measure at first. The song is laid out again.
int cutMeasures(Song& song, int32_t first, int32_t last, int clef);
// The buffer gets copies as for Cut; the song and its cursor stay as they were.
int copyMeasures(Song& song, int32_t first, int32_t last, int clef);
// The buffer's measures, repeat times in buffer order, go before the current measure, up to the
// 999-measure limit; the buffer is emptied. The first pasted measure becomes current (the
// current one stays when nothing was pasted).
int pasteMeasures(Song& song, int repeat);
// repeat new empty measures before the current one; the first of them is current. Nothing at the
// measure limit.
int insertMeasures(Song& song, int repeat);
// The buffer's measures laid note by note over the song's from the current one on, the rest
// appended; the buffer is emptied and the cursor returns to where the merge began.
int mergeMeasures(Song& song, int repeat);

// One clef of buffer measure b merged into song measure s (the notes of both, in time order).
// false when memory ran out.
bool mergeMeasureClef(Measure& s, const Measure& b, int clef);
