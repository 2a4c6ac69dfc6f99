// Drawing the keys of a keyboard model onto the active page.
#pragma once

#include "piano3d/key_pose.h"
#include "piano3d/piano_model.h"

// Draws the keys from..to (-1 or a note outside the range means the model's end) in the
// drawing style chosen by drawPressedIn3D: whole keys, or only the pressed keys' tops.
void drawKeys(PianoModel& model, int from, int to);
// The same with an explicit style.
void drawKeysStyled(PianoModel& model, int from, int to, KeyDrawStyle style);
// Redraws the range that holds the pressed keys of from..to and one white neighbour on each
// side; a half without pressed keys contributes the keys up to the split key. Nothing when no
// key there is pressed.
void drawKeysAroundPressed(PianoModel& model, int from, int to);
// Marks every pressed key flat: its top face in the state colours and its finger number.
void drawPressedFlat(PianoModel& model);

// The range drawKeysAroundPressed would redraw, as notes; false when nothing is pressed.
bool pressedRange(const PianoModel& model, int from, int to, int& first, int& last);
