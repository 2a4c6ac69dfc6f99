// Time within a measure: each clef has its own time line through the columns; triplet groups
// advance two thirds of their note length per column, exactly.
#pragma once

#include "song/measure.h"
#include "song/rational.h"

// Time (whole notes) at which the column starts on the clef's time line.
Rational clefStartTime(const Measure& measure, const Column* column, int clef);
// Total time of the clef's time line in whole notes.
Rational clefTotalTime(const Measure& measure, int clef);
// 1 + start time x timeDenominator: integer part the beat from 1, fraction the part of a beat;
// 0 for a measure without columns or a column without notes.
Rational beatPositionOf(const Measure& measure, const Column* column);
// The same for the measure's current column.
Rational beatPosition(const Measure& measure);
// The clef's length in beats; a clef holding only one whole rest counts timeNumerator.
Rational clefLength(const Measure& measure, int clef);
bool isFullMeasureRest(const Measure& measure, int clef);
bool clefEmpty(const Measure& measure, int clef);
