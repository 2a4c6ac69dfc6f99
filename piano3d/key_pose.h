// Posing and placing one key shape of a keyboard model, and the decorations drawn from its
// corners. Shared by the key drawing and by the key position tables.
#pragma once

#include "piano3d/piano_model.h"

enum class KeyDrawStyle {
    Full3D,  // whole keys; pressed keys tilt down
    Flat,    // only the top faces of pressed keys, at the resting tilt
};

// The screen pixel nearest a projected coordinate.
int nearestPixel(float value);

// The shape a key's part is drawn with: the back part or black key (asTop false), or the
// front part of a white key (asTop true); the first and last key's back part is whole.
KeyShape shapeFor(const PianoModel& model, int index, bool asTop);

// Sets the shape's tilt and colours for the key's state; returns the tilt in degrees.
float poseKey(PianoModel& model, Box& shape, const KeyState& key, bool asTop, KeyDrawStyle style);
// Moves the posed shape to the key's place on the keyboard.
void placeKey(PianoModel& model, KeyShape shape, int index, float tilt);
// Poses and places the shape of one key part; returns the shape.
Box& poseAndPlace(PianoModel& model, int index, bool asTop, KeyDrawStyle style);

// Decorations of a posed and placed shape.
void drawJointLine(const Box& shape);
void drawRightSideEdge(const Box& shape);
void drawLeftSideEdge(const Box& shape);
void drawNoteName(const Box& shape, int note);
void drawFingerNumber(const Box& shape, int finger);
