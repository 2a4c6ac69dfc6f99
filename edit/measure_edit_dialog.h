// The Measure Editing dialog, the Measure Marker dialog, the two markers and the commands
// around them.
#pragma once

#include <cstdint>

#include "song/song.h"

// Measure numbers (from 1) the markers remember; New song sets both to 1.
extern int16_t markerM1, markerM2;

// What the shell joins in: the commands of the MIDI folder for Shift and Quantize (0 when the
// notation was recreated) and the marker buttons' redraw. Empty entries do nothing.
struct MeasureEditHooks {
    int (*shift)(Song& song, int first, int last, int direction) = nullptr;
    int (*quantize)(Song& song, int first, int last, int clefs) = nullptr;
    void (*showMarkers)() = nullptr;
};
extern MeasureEditHooks measureEditHooks;

struct MeasureEditChoice {
    int operation = 0;  // a MeasureOperation
    int clef = 2;
    int from = 1, to = 1;  // measure numbers, clamped to the song's
    int repeat = 1;
};
// From and To start at current; Range puts the markers in, All 1 and last. The operation, 0
// when cancelled.
int measureEditDialog(MeasureEditChoice& choice, int current, int last);
// "From Measure: " (which 0) or "To Measure:   " (1); the number chosen, start when
// cancelled.
int measureMarkerDialog(int which, int start, int last);

// The commands: the Measure box's Edit and the two marker keys.
void measureEditCommand();
void measureMarkerCommand(int which);
// New song: both markers back to the first measure.
void resetMeasureMarkers();
