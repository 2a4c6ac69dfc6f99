/*
 * Turns records of a sprite file into owned far-memory bitmaps and paints their 1 bits onto the
 * surface. loadSprite opens a file, checks its identification line, seeks over the records before
 * the wanted one and leaves the rest to readNextSprite, which can also walk a file in order.
 * Records are read from the current file position, so the identification line has to be consumed
 * first. A null bitmap pointer, not a zero size, marks a sprite as empty when copying, clearing
 * and drawing.
 */
#include "ui/sprite.h"

#include <cstring>
#include <string>

#include "core/far_list.h"
#include "core/hooks.h"
#include "platform/far_heap.h"
#include "platform/surface.h"

namespace {

constexpr char kSpriteFileId[] = "<<SPRITE>>\n";
// Leaves out the terminating zero, which the file does not hold: 10 characters and the line feed
// make 11 bytes.
constexpr std::size_t kSpriteFileIdLength = sizeof kSpriteFileId - 1;

std::size_t bitmapBytes(int widthBytes, int heightBands) {
    return static_cast<std::size_t>(widthBytes) * static_cast<std::size_t>(heightBands) * 8;
}

uint8_t* newBitmap(std::size_t bytes) {
    auto* bits = static_cast<uint8_t*>(platform::farMalloc(bytes));
    requireMemory(bits);
    return bits;
}

void report(const char* text, bool fatal) {
    if (fatal) abortProgram(text);
    programHooks.showMessage(text);
}

}  // namespace

Sprite::~Sprite() {
    clear();
}

// The member initialisers have already set bits to null, so the clear() inside the assignment
// finds nothing to free.
Sprite::Sprite(const Sprite& other) {
    *this = other;
}

Sprite& Sprite::operator=(const Sprite& other) {
    // Without this test, clear() would free the very bitmap that is about to be copied.
    if (this == &other) return *this;
    clear();
    if (other.bits != nullptr) {
        const std::size_t bytes = bitmapBytes(other.widthBytes, other.heightBands);
        // A picture without pixels still gets one byte, so its copy is not mistaken for an empty
        // sprite.
        bits = newBitmap(bytes == 0 ? 1 : bytes);
        std::memcpy(bits, other.bits, bytes);
    }
    widthBytes = other.widthBytes;
    heightBands = other.heightBands;
    dx = other.dx;
    dy = other.dy;
    return *this;
}

void Sprite::clear() {
    if (bits != nullptr) platform::farFree(bits);
    // The null pointer makes a second clear() harmless, such as the one the destructor runs.
    bits = nullptr;
    widthBytes = 0;
    heightBands = 0;
}

bool readSpriteFileId(platform::DosFile& stream) {
    char id[kSpriteFileIdLength];
    if (stream.read(id, sizeof id) != sizeof id) return false;
    return std::memcmp(id, kSpriteFileId, sizeof id) == 0;
}

SpriteRead readNextSprite(Sprite& sprite, platform::DosFile& stream) {
    const int width = stream.getByte();
    // A negative byte means nothing was left to read: before the width that is a normal end, after
    // it a record cut short.
    if (width < 0) return SpriteRead::EndOfFile;
    const int height = stream.getByte();
    if (height < 0) return SpriteRead::Damaged;
    if (width == 0 && height != 0) return SpriteRead::EndMarker;
    // Comes after the marker test, which must keep the old picture, and before the read, which
    // must not.
    sprite.clear();
    const std::size_t bytes = bitmapBytes(width, height);
    // A 0 x 0 record is a picture without pixels: it owns a token block so that copies and
    // drawing treat it like any other, and draws nothing.
    uint8_t* bits = newBitmap(bytes == 0 ? 1 : bytes);
    // The sprite takes the block only after a full read, so a partial one is still ours to free.
    if (stream.read(bits, bytes) != bytes) {
        platform::farFree(bits);
        return SpriteRead::Damaged;
    }
    sprite.bits = bits;
    sprite.widthBytes = static_cast<int16_t>(width);
    sprite.heightBands = static_cast<int16_t>(height);
    return SpriteRead::Loaded;
}

bool loadSprite(Sprite& sprite, const char* fileName, int number, bool fatal) {
    // Clearing first lets every failure below simply return with the sprite empty.
    sprite.clear();
    platform::DosFile file;
    if (!file.open(fileName, platform::DosFile::Mode::Read)) {
        const std::string text = std::string("Sprite file <") + fileName + "> not found.";
        report(text.c_str(), fatal);
        return false;
    }
    if (!readSpriteFileId(file)) {
        file.close();
        report("Invalid sprite file ID.", fatal);
        return false;
    }
    for (int skipped = 0; skipped < number; ++skipped) {
        const int width = file.getByte();
        const int height = file.getByte();
        if (width < 0 || height < 0) return false;    // fewer records than asked for
        if (width == 0 && height != 0) return false;  // past the end marker
        // Seeks relative to the current position: a record of 2 by 1 has 2 * 1 * 8 = 16 bytes to
        // pass after its two size bytes.
        if (!file.seek(static_cast<long>(bitmapBytes(width, height)), 1)) return false;
    }
    const SpriteRead result = readNextSprite(sprite, file);
    if (result == SpriteRead::Damaged) {
        const std::string text = std::string("Sprite file <") + fileName + "> is damaged.";
        report(text.c_str(), fatal);
    }
    return result == SpriteRead::Loaded;
}

void drawSprite(const Sprite& sprite, int x, int y, int colour, int mode) {
    if (sprite.bits == nullptr) return;
    const int left = x + sprite.dx;
    const int top = y + sprite.dy;
    const uint8_t* row = sprite.bits;
    for (int r = 0; r < sprite.heightBands * 8; ++r) {
        for (int b = 0; b < sprite.widthBytes; ++b) {
            const uint8_t byte = row[b];
            if (byte == 0) continue;
            for (int bit = 0; bit < 8; ++bit) {
                // Bit 7 is the leftmost column: 0xA0 in byte 1 of a row inks columns 8 and 10.
                if ((byte & (0x80 >> bit)) == 0) continue;
                const int px = left + b * 8 + bit;
                const int py = top + r;
                if (mode == kSpriteXor) {
                    // Drawing again in the same place undoes this: 6 ^ 12 = 10, and 10 ^ 12 = 6.
                    platform::putPixel(px, py, platform::getPixel(px, py) ^ colour);
                } else {
                    platform::putPixel(px, py, colour);
                }
            }
        }
        row += sprite.widthBytes;
    }
}
