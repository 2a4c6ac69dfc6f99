/*
 * Captures a screen rectangle as an image in far memory and puts it back, or takes the image from
 * given bytes or a file. A ScreenArea owns one ImageBlock throughout its life, while the far data
 * in it comes and goes: the methods that replace the image call freeBlock first. An empty block
 * has null data and size 0.
 */
#include "ui/screen_area.h"

#include <cstring>

#include "core/far_list.h"
#include "platform/far_heap.h"
#include "platform/surface.h"

ScreenArea::ScreenArea() : block_(new (std::nothrow) ImageBlock) {
    requireMemory(block_);
}

ScreenArea::~ScreenArea() {
    freeBlock();
    delete block_;
}

void ScreenArea::freeBlock() {
    platform::farFree(block_->data);
    block_->data = nullptr;
    block_->size = 0;
}

void ScreenArea::clear() {
    x1 = y1 = x2 = y2 = 0;
    freeBlock();
}

void ScreenArea::setRect(int left, int top, int right, int bottom) {
    x1 = static_cast<int16_t>(left);
    y1 = static_cast<int16_t>(top);
    x2 = static_cast<int16_t>(right);
    y2 = static_cast<int16_t>(bottom);
    // The rectangle is kept even if the capture below fails, so the corners do not prove that
    // there is an image; hasImage does.
    freeBlock();
    unsigned size = platform::imageSize(left, top, right, bottom);
    if (size == 0 || size >= 0xFFFF) {
        platform::graphResult();  // the too-large error is answered by the empty block
        return;
    }
    void* data = platform::farMalloc(size);
    if (!checkFar(data)) return;
    platform::getImage(left, top, right, bottom, data);
    block_->data = data;
    block_->size = static_cast<uint16_t>(size);
}

void ScreenArea::moveTo(int x, int y) {
    // The far corner goes first because it needs the old x1 and y1: 10 to 30 moved to 50 gives 30
    // - 10 + 50 = 70.
    x2 = static_cast<int16_t>(x2 - x1 + x);
    y2 = static_cast<int16_t>(y2 - y1 + y);
    x1 = static_cast<int16_t>(x);
    y1 = static_cast<int16_t>(y);
}

void ScreenArea::show() const {
    // A picture read from a damaged file may claim more than its block holds.
    if (block_->data != nullptr && platform::imageFits(block_->data, block_->size))
        platform::putImage(x1, y1, block_->data, platform::COPY_PUT);
}

bool ScreenArea::setImage(const void* bytes, uint16_t size) {
    freeBlock();
    void* data = platform::farMalloc(size);
    if (!checkFar(data)) return false;
    std::memcpy(data, bytes, size);
    block_->data = data;
    block_->size = size;
    return true;
}

bool ScreenArea::adoptImage(void* farData, uint16_t size) {
    // Freed before the new pointer is stored, so farData must not be the block already held.
    freeBlock();
    block_->data = farData;
    block_->size = farData != nullptr ? size : 0;
    return farData != nullptr;
}

bool readScreenArea(ScreenArea& area, platform::DosFile& stream) {
    if (stream.eof()) return true;
    uint8_t header[10];
    if (stream.read(header, sizeof header) != sizeof header) return false;
    // Low byte first: 0x2C, 0x01 gives 0x012C, which is 300.
    auto word = [&](int i) { return static_cast<uint16_t>(header[i] | (header[i + 1] << 8)); };
    area.x1 = static_cast<int16_t>(word(0));
    area.y1 = static_cast<int16_t>(word(2));
    area.x2 = static_cast<int16_t>(word(4));
    area.y2 = static_cast<int16_t>(word(6));
    uint16_t size = word(8);
    void* data = platform::farMalloc(size);
    area.adoptImage(checkFar(data) ? data : nullptr, size);
    if (data == nullptr) return false;
    if (stream.read(data, size) != size || !platform::imageFits(data, size)) {
        // The area already owns data, so adopting null frees it; the rectangle from the header
        // stays.
        area.adoptImage(nullptr, 0);
        return false;
    }
    return true;
}
