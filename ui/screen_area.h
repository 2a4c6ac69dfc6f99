// Saved screen areas: a rectangle and the captured image under it.
#pragma once

#include <cstdint>

#include "platform/dos.h"

struct ImageBlock {
    void* data = nullptr;  // far memory; null when empty
    uint16_t size = 0;
};

class ScreenArea {
  public:
    ScreenArea();
    ~ScreenArea();
    ScreenArea(const ScreenArea&) = delete;
    ScreenArea& operator=(const ScreenArea&) = delete;

    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    void clear();
    // Frees the old image, then captures the new rectangle (the block stays empty when the image
    // is too large or far memory is short).
    void setRect(int left, int top, int right, int bottom);
    void moveTo(int x, int y);
    // Puts the image back at (x1, y1); nothing when the block is empty.
    void show() const;
    bool hasImage() const { return block_->data != nullptr; }
    const ImageBlock& block() const { return *block_; }
    // Replaces the block with one of the given bytes (copied); false when far memory is short.
    bool setImage(const void* bytes, uint16_t size);
    // Takes ownership of a far block (null empties the area); false for null.
    bool adoptImage(void* farData, uint16_t size);

  private:
    void freeBlock();
    ImageBlock* block_;
};

// Reads x1, y1, x2, y2 (int16), a uint16 byte count and that many image bytes; does nothing at
// end of file. Returns false on a short read or a failed far allocation.
bool readScreenArea(ScreenArea& area, platform::DosFile& stream);
