// Small one-colour pictures read from sprite files (.spr) and drawn in any colour.
//
// File layout: the line "<<SPRITE>>" and a line feed, then records one after the other:
// width in bytes, height in bands of 8 rows (one byte each), then 8 x height rows of width
// bytes, bit 7 leftmost, 1 = ink. A record of width 0 and height not 0 ends the usable part.
#pragma once

#include <cstdint>

#include "platform/dos.h"

struct Sprite {
    int16_t widthBytes = 0;
    int16_t heightBands = 0;
    uint8_t* bits = nullptr;  // widthBytes * heightBands * 8 bytes (far memory); null when empty
    int16_t dx = 0;           // added to the drawing position
    int16_t dy = 0;

    Sprite() = default;
    ~Sprite();
    // Each copy owns its own bitmap.
    Sprite(const Sprite& other);
    Sprite& operator=(const Sprite& other);

    bool isEmpty() const { return bits == nullptr; }
    int pixelWidth() const { return widthBytes * 8; }
    int pixelHeight() const { return heightBands * 8; }
    // Frees the bitmap and makes the size 0; the offsets stay.
    void clear();
};

// Reads and checks the identification line of an open sprite file.
bool readSpriteFileId(platform::DosFile& stream);

enum class SpriteRead { Loaded, EndMarker, EndOfFile, Damaged };

// Reads the next record of an open sprite file into the sprite, freeing the old bitmap first.
// An end marker or the end of the file leaves the sprite unchanged; a record cut short by
// the end of the file leaves it empty.
SpriteRead readNextSprite(Sprite& sprite, platform::DosFile& stream);

// Loads record `number` (0 = the first record) of a sprite file. The sprite is empty
// afterwards unless the record was read; failures are reported through the abortProgram hook
// when `fatal` is set, else through showMessage. Returns true when a picture was loaded.
bool loadSprite(Sprite& sprite, const char* fileName, int number, bool fatal);

enum SpriteMode { kSpriteSet = 0, kSpriteXor = 1 };

// Draws the 1 bits at (x + dx + column, y + dy + row) in the colour (mode 0) or as colour XOR
// the pixel under it (mode 1); 0 bits are never touched. The surface clips to its viewport.
void drawSprite(const Sprite& sprite, int x, int y, int colour, int mode);
