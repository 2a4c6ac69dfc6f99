// Program-wide colours and the drawing style shared by every keyboard model.
#pragma once

#include <cstdint>

// Pressed-key colours, indexed by case s = 2 * (held != 0) + (clef != 0), then by role.
enum PressedColourRole {
    kWhiteKeyFace = 0,
    kBlackKeyFace = 1,
    kWhiteKeyEdge = 2,
    kBlackKeyEdge = 3,
};
extern int16_t pressedKeyColours[4][4];
extern int16_t keyboardBackground;

// The "3D draw" setting: 1 re-renders pressed keys as tilted 3D keys, 0 marks their tops flat.
extern int16_t drawPressedIn3D;

// Label colours.
constexpr int16_t kNoteNameColour = 7;
constexpr int16_t kOctaveNameColour = 0;    // every C but middle C
constexpr int16_t kMiddleCNameColour = 12;  // note 60
constexpr int16_t kFingerColour = 0;

// The values start-up gives the keyboards (background 4, treble green, bass cyan, held grey).
void setKeyboardColours();
// The values before start-up sets them (background 3, every case 15, 0, 8, 7).
void resetKeyboardColours();
