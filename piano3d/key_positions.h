// Where the keys of a rendered keyboard lie on the screen: the key mark centres and the key
// pointer boxes, computed from the same model and projection that draw the pictures.
#pragma once

#include <cstdint>

#include "piano3d/piano_model.h"

struct KeyPosition {
    int16_t x = -1;  // -1: the note has no key on the picture
    int16_t y = -1;
};

constexpr int kTableNotes = 128;
constexpr int kTableBytes = 4 * kTableNotes;

struct KeyPositionTable {
    KeyPosition entry[kTableNotes];
};

struct ScreenRect {
    int left, top, right, bottom;  // inclusive
};

// Mark box and pointer box around a table position.
constexpr int kMarkLeft = 3, kMarkRight = 5, kMarkUp = 4, kMarkDown = 4;  // 9 x 9
constexpr int kPointerSize = 17;

// The centre of each key's top face at rest (the front part of a white key), placed so that
// the 9 x 9 mark box from (x - 3, y - 4) to (x + 5, y + 4) sits on the key; -1 for notes
// outside the model's range or whose mark would leave the picture.
void computeMarkTable(PianoModel& model, const ScreenRect& picture, KeyPositionTable& table);
// The top-left corner of the 17 x 17 pointer box of each key: centred on the key's back part,
// from its far edge down, so that the pointer sits on the key above its mark.
void computePointTable(PianoModel& model, const ScreenRect& picture, KeyPositionTable& table);

// The 512-byte file form: x, y as little-endian int16 for notes 0 to 127.
void encodeTable(const KeyPositionTable& table, uint8_t bytes[kTableBytes]);
void decodeTable(const uint8_t bytes[kTableBytes], KeyPositionTable& table);
