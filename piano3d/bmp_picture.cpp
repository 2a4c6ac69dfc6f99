/*
 * Loads a 16-colour bitmap into far memory and paints rectangles cut from it. readBmp fills a
 * BmpPicture; drawBmpPart then works out the row length and sends pixels one at a time through
 * sourceColour, which finds and maps the colour, and plot, which skips the transparent one.
 * showLogo runs the whole path: it reads first, so a refused file leaves the screen untouched,
 * then draws frame and pieces so that later ones cover earlier ones.
 */
#include "piano3d/bmp_picture.h"

#include "platform/far_heap.h"
#include "platform/surface.h"

namespace {

// Builds the value byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters; shifting as unsigned keeps a set top bit well defined.
int32_t readInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Header bytes up to and including the height.
constexpr int kHeaderBytes = 26;

}  // namespace

BmpPicture::~BmpPicture() {
    freePixels();
}

void BmpPicture::freePixels() {
    if (pixels != nullptr) platform::farFree(pixels);
    pixels = nullptr;
}

int mapBmpColour(int value) {
    // Mask 0x0A keeps bits 1 and 3 in place while bits 0 and 2 trade places: 12 (1100) becomes 9
    // (1001).
    int mapped = (value & 0x0A) | (value & 1) << 2 | (value & 4) >> 2;
    if (mapped == 7) return 8;
    if (mapped == 8) return 7;
    return mapped;
}

int readBmp(BmpPicture& picture, platform::DosFile& stream) {
    // Dropping the old pixels before any check means a failed read cannot leave the previous
    // picture on view.
    picture.freePixels();
    if (!stream.seek(0, 0)) return 0;
    uint8_t header[kHeaderBytes];
    if (stream.read(header, sizeof header) != sizeof header) return 0;
    if (header[0] != 'B' || header[1] != 'M') return 0;
    const int32_t fileSize = readInt32(header + 2);
    const int32_t dataOffset = readInt32(header + 10);
    picture.pixelWidth = readInt32(header + 18);
    picture.pixelHeight = readInt32(header + 22);
    picture.dataSize = 0;
    // Pictures without rows would divide by zero when the row length is worked out.
    if (picture.pixelWidth <= 0 || picture.pixelHeight <= 0) return 0;
    // The strict comparison guarantees at least one data byte, and with both values non-negative
    // the subtraction below cannot overflow.
    if (dataOffset < 0 || fileSize <= dataOffset) return 0;
    picture.dataSize = fileSize - dataOffset;
    if (!stream.seek(dataOffset, 0)) return 0;
    auto* pixels =
        static_cast<uint8_t*>(platform::farMalloc(static_cast<std::size_t>(picture.dataSize)));
    if (pixels == nullptr) return 0;
    if (stream.read(pixels, static_cast<std::size_t>(picture.dataSize)) !=
        static_cast<std::size_t>(picture.dataSize)) {
        platform::farFree(pixels);
        return 0;
    }
    // Stored only after a complete read, so non-null pixels mean that dataSize bytes are really
    // held.
    picture.pixels = pixels;
    return 1;
}

namespace {

// Screen colour of source pixel (x, y), or -1 when the data do not reach it.
int sourceColour(const BmpPicture& picture, int32_t rowBytes, int x, int y) {
    const int64_t row = static_cast<int64_t>(picture.pixelHeight) - 1 - y;
    // For a 5 x 100 picture with 4-byte rows, pixel (4, 0) is in stored row 99, at byte 99 * 4 + 2
    // = 398, high half. 64-bit arithmetic keeps the product from overflowing.
    const int64_t index = row * rowBytes + x / 2;
    if (index < 0 || index >= picture.dataSize) return -1;
    const uint8_t byte = picture.pixels[index];
    return mapBmpColour((x & 1) != 0 ? byte & 0x0F : byte >> 4);
}

void plot(const BmpPicture& picture, int32_t rowBytes, int x, int y) {
    const int colour = sourceColour(picture, rowBytes, x, y);
    if (colour < 0 || colour == picture.transparent) return;
    platform::putPixel(picture.originX + x, picture.originY + y, colour);
}

void drawRow(const BmpPicture& picture, int32_t rowBytes, int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x) plot(picture, rowBytes, x, y);
}

// One column of pixel pairs: the byte column holding x, limited to x0..x1.
void drawPairColumn(const BmpPicture& picture, int32_t rowBytes, int pairX, int x0, int x1, int y0,
                    int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = pairX; x <= pairX + 1; ++x) {
            if (x >= x0 && x <= x1) plot(picture, rowBytes, x, y);
        }
    }
}

}  // namespace

void drawBmpPart(const BmpPicture& picture, int x0, int y0, int x1, int y1, int order) {
    if (picture.pixels == nullptr) return;
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0) return;
    if (x0 >= picture.pixelWidth || x1 >= picture.pixelWidth) return;
    if (y0 >= picture.pixelHeight || y1 >= picture.pixelHeight) return;
    // Dividing the data size includes the row padding: 400 bytes over 100 rows gives 4. The bounds
    // checks above already rule out a height of zero.
    const int32_t rowBytes = picture.dataSize / picture.pixelHeight;
    switch (order) {
        case 0:
            for (int y = y1; y >= y0; --y) drawRow(picture, rowBytes, x0, x1, y);
            break;
        case 1:
            for (int y = y0; y <= y1; ++y) drawRow(picture, rowBytes, x0, x1, y);
            break;
        case 2:
            // Clearing the lowest bit starts at the left pixel of a byte: x0 = 1, x1 = 4 visits
            // pairs 4, 2 and 0, and drawPairColumn drops pixels 5 and 0.
            for (int pair = x1 & ~1; pair >= (x0 & ~1); pair -= 2)
                drawPairColumn(picture, rowBytes, pair, x0, x1, y0, y1);
            break;
        case 3:
            for (int pair = x0 & ~1; pair <= x1; pair += 2)
                drawPairColumn(picture, rowBytes, pair, x0, x1, y0, y1);
            break;
        default:
            break;
    }
}

namespace {

void lineIn(int colour, int x1, int y1, int x2, int y2) {
    platform::setColour(colour);
    platform::line(x1, y1, x2, y2);
}

void drawPiece(BmpPicture& picture, int originX, int originY, int x0, int y0, int x1, int y1,
               int order) {
    // The origin belongs to the whole picture, not the piece, so it may lie off screen: -31 with
    // y0 = 65 puts the first row at 34.
    picture.originX = static_cast<int16_t>(originX);
    picture.originY = static_cast<int16_t>(originY);
    drawBmpPart(picture, x0, y0, x1, y1, order);
}

}  // namespace

bool showLogo() {
    platform::DosFile file;
    if (!file.open("logo.bmp", platform::DosFile::Mode::Read)) return false;
    BmpPicture picture;
    const int ok = readBmp(picture, file);
    file.close();
    if (!ok) return false;
    picture.transparent = 7;

    platform::clearPage();
    platform::setFillStyle(platform::SOLID_FILL, 7);
    platform::bar(151, 15, 488, 285);
    lineIn(15, 151, 15, 488, 15);
    lineIn(15, 151, 15, 151, 285);
    lineIn(15, 157, 21, 482, 21);
    lineIn(15, 157, 21, 157, 279);
    lineIn(15, 156, 280, 483, 280);
    lineIn(15, 483, 280, 483, 20);
    lineIn(0, 156, 20, 483, 20);
    lineIn(0, 156, 20, 156, 280);
    lineIn(0, 157, 279, 482, 279);
    lineIn(0, 482, 279, 482, 21);

    drawPiece(picture, 186, -31, 0, 65, 54, 123, 1);
    drawPiece(picture, 182, -43, 60, 116, 224, 134, 1);
    lineIn(0, 180, 95, 413, 95);
    drawPiece(picture, 193, 124, 60, 65, 169, 81, 1);
    drawPiece(picture, 126, 146, 60, 84, 294, 116, 1);
    platform::setFillStyle(platform::SOLID_FILL, 7);
    // Refills exactly the 280 x 65 area of the title piece. Its edge lines come before the piece
    // and show only where the title is transparent.
    platform::bar(180, 120, 459, 184);
    lineIn(15, 180, 184, 459, 184);
    lineIn(15, 459, 184, 459, 120);
    lineIn(0, 180, 184, 180, 120);
    lineIn(0, 180, 120, 459, 120);
    drawPiece(picture, 180, 120, 0, 0, 279, 64, 3);
    // Covers x 445..459, y 111..121, overlapping the title's top two rows, so it has to follow the
    // title.
    drawPiece(picture, 165, 111, 280, 0, 294, 10, 1);
    picture.freePixels();
    return true;
}
