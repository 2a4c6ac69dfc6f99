// 16-colour Windows bitmap pictures: read into far memory, their colours mapped onto the screen
// palette, drawn piece by piece with one colour left transparent; and the start-up logo built
// from pieces of "logo.bmp".
#pragma once

#include <cstdint>

#include "platform/dos.h"

struct BmpPicture {
    int16_t originX = 0;  // screen position of the picture's pixel (0, 0); may be negative
    int16_t originY = 0;
    int16_t transparent = -1;  // screen colour that is not drawn; -1 for none
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    int32_t dataSize = 0;       // bytes of pixel data: file size - data offset
    uint8_t* pixels = nullptr;  // as stored in the file, bottom row first; far memory

    BmpPicture() = default;
    ~BmpPicture();
    BmpPicture(const BmpPicture&) = delete;
    BmpPicture& operator=(const BmpPicture&) = delete;

    void freePixels();
};

// Windows palette order to the screen's: bits 0 and 2 exchanged, then 7 and 8 exchanged.
int mapBmpColour(int value);

// Reads a 4-bit uncompressed bitmap from the start of the stream. Returns 1 on success, 0 when
// the signature is wrong, the sizes make no picture, far memory is short or the file ends
// early (the picture is then left without pixels).
int readBmp(BmpPicture& picture, platform::DosFile& stream);

// Draws the source pixels x0..x1, y0..y1 (inclusive, y from the picture's top) at
// (originX + x, originY + y). Order 0: rows from y1 up to y0; 1: rows from y0 down to y1;
// 2: columns of pixel pairs from right to left; 3: from left to right. Nothing is drawn when
// the picture has no pixels or a bound is negative or outside the picture.
void drawBmpPart(const BmpPicture& picture, int x0, int y0, int x1, int y1, int order);

// Clears the screen and builds the logo from "logo.bmp" inside a bevelled frame. False, with
// nothing drawn, when the file is missing or unreadable.
bool showLogo();
