// The displays around the score that follow it: the key signature box and the beat counters of
// the left panel, and the title area under the score with the measure scroll bar.
#pragma once

#include "song/rational.h"

// The current key's signs on the two small staves beside the clef buttons.
void drawKeySignatureBox();
// The beats filled so far in the current measure's clefs (Editor mode only).
void showBeatCounts();
// The current column's beat position under the counters.
void showBeatPosition(Rational value);
// A beat number at (x, y): whole part as text, fraction as numeral and note-value sprites.
void drawBeatNumber(int x, int y, Rational value);
// The panel under the score: measure scroll bar, and the title box in Player and Tutor modes.
void drawTitleArea();
