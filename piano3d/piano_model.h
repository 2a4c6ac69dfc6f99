// A range of piano keys as boxes of the 3D renderer, drawn as a tilted keyboard seen from the
// front. Keys are drawn from both ends toward the split key, so nearer keys cover farther ones
// without a depth buffer.
#pragma once

#include <cstdint>

#include "piano3d/box.h"
#include "piano3d/key_state.h"

// The six key shapes.
enum KeyShape {
    kShapeBackCDE = 0,   // back part of the white keys C, D, E
    kShapeBackFGAB = 1,  // back part of the white keys F, G, A, B
    kShapeWhiteTop = 2,  // front part (top) of every white key
    kShapeWholeKey = 3,  // the first and the last key, whole
    kShapeBlackCD = 4,   // C sharp, D sharp
    kShapeBlackFGA = 5,  // F sharp, G sharp, A sharp
};

class PianoModel {
  public:
    // Keys firstKey to lastKey (a black end key is widened to its white neighbour). The key
    // array is required memory: failing to get it ends the program.
    PianoModel(int firstKey, int lastKey);
    ~PianoModel();
    PianoModel(const PianoModel&) = delete;
    PianoModel& operator=(const PianoModel&) = delete;

    // Index of a note in keys, or -1 outside the array.
    int indexOf(int note) const;
    // Sets another split index and lays the halves out again.
    void setSplitIndex(int index);
    void setCamera(float x, float y, float z);

    // Unit of the key sizes: 210 / (2 * white keys in the array).
    float unit() const { return unit_; }
    // Centre x of a key's back slice (or black key), and of a white key's front; in model
    // units relative to the camera.
    float sliceCentre(int index) const { return sliceCentre_[index]; }
    float whiteCentre(int index) const { return whiteCentre_[index]; }
    float sliceHalfWidth(int index) const;

    int16_t firstKey = 0;
    int16_t lastKey = 0;
    int16_t keyCount = 0;
    int16_t splitIndex = 0;
    float leftStart = 0.0f;
    float rightStart = 0.0f;
    KeyState* keys = nullptr;
    Box shapes[6];
    int16_t frontDepth = 3;
    int16_t backDepth = 6;
    float tiltWhite = -20.0f;
    float tiltWhiteDown = -27.0f;
    float tiltBlack = -17.0f;
    float tiltBlackDown = -23.0f;
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    float cameraZ = -350.0f;
    int16_t showNoteNames = 0;
    int16_t showFingers = 0;

  private:
    void layOut();

    float unit_ = 0.0f;
    float* sliceCentre_ = nullptr;
    float* whiteCentre_ = nullptr;
};

// Ignored for notes outside firstKey..lastKey.
void setKeyState(PianoModel& model, int note, int pressed, int clef, int finger, int held);
// Outside the range: every field 0 except note and white.
KeyState getKeyState(const PianoModel& model, int note);
// Releases every key.
void releaseAllKeys(PianoModel& model);
