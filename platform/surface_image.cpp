// Captured images: uint16 width-1, uint16 height-1 (little-endian), then for each row the four
// planes in turn, (width + 7) / 8 bytes each, leftmost pixel in the high bit, unused low bits of
// a row's last byte zero. Picture files store this layout.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

namespace {

constexpr long kMaxImageBytes = 65535;

long imageBytes(long width, long height) {
    return 4 + height * kPlanes * ((width + 7) / 8);
}

// Mask of the used bits of byte i of a row `width` pixels long.
uint8_t usedBits(int i, int width) {
    const int left = width - 8 * i;
    return left >= 8 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - left));
}

// Eight pixels of one plane from screen x0 on; pixels off the screen read as 0.
uint8_t readBits(int page, int plane, int x0, int y) {
    if (y < 0 || y >= kScreenHeight) return 0;
    const uint8_t* row = &state().planes[page][plane][y * kRowBytes];
    const int column = x0 >> 3;
    const int shift = x0 & 7;
    const unsigned hi = column >= 0 && column < kRowBytes ? row[column] : 0;
    const unsigned lo = column + 1 >= 0 && column + 1 < kRowBytes ? row[column + 1] : 0;
    return static_cast<uint8_t>(((hi << 8 | lo) << shift) >> 8);
}

}  // namespace

unsigned imageSize(int x1, int y1, int x2, int y2) {
    const long width = std::abs(static_cast<long>(clampCoord(x2)) - clampCoord(x1)) + 1;
    const long height = std::abs(static_cast<long>(clampCoord(y2)) - clampCoord(y1)) + 1;
    const long bytes = imageBytes(width, height);
    if (bytes > kMaxImageBytes) {
        fail(grError);
        return 0xFFFF;
    }
    return static_cast<unsigned>(bytes);
}

bool imageFits(const void* buffer, size_t bytes) {
    if (buffer == nullptr || bytes < 4) return false;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    const long width = (in[0] | in[1] << 8) + 1;
    const long height = (in[2] | in[3] << 8) + 1;
    return static_cast<unsigned long>(imageBytes(width, height)) <= bytes;
}

void getImage(int x1, int y1, int x2, int y2, void* buffer) {
    if (buffer == nullptr) return fail(grError);
    int left = toScreenX(x1), top = toScreenY(y1);
    int right = toScreenX(x2), bottom = toScreenY(y2);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    if (imageBytes(width, height) > kMaxImageBytes) return fail(grError);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    out[0] = static_cast<uint8_t>(width - 1);
    out[1] = static_cast<uint8_t>((width - 1) >> 8);
    out[2] = static_cast<uint8_t>(height - 1);
    out[3] = static_cast<uint8_t>((height - 1) >> 8);
    out += 4;
    const int rowBytes = (width + 7) / 8;
    const int page = state().activePage;
    for (int r = 0; r < height; ++r)
        for (int p = 0; p < kPlanes; ++p)
            for (int i = 0; i < rowBytes; ++i)
                *out++ = readBits(page, p, left + 8 * i, top + r) & usedBits(i, width);
}

void putImage(int x, int y, const void* buffer, int op) {
    if (buffer == nullptr || (op != COPY_PUT && op != XOR_PUT)) return fail(grError);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    const int width = (in[0] | in[1] << 8) + 1;
    const int height = (in[2] | in[3] << 8) + 1;
    in += 4;
    const int rowBytes = (width + 7) / 8;
    const int left = toScreenX(x);
    const int top = toScreenY(y);
    const Rect clip = clipRect();
    if (left > clip.x2 || left + width - 1 < clip.x1) return;
    const int firstRow = std::max(0, clip.y1 - top);
    const int lastRow = std::min(height - 1, clip.y2 - top);
    if (firstRow > lastRow) return;

    // Image byte i lands on screen columns column + i and column + i + 1, shifted right by
    // `shift`; which of its bits may be written there is the same for every row and plane.
    const int column = left >> 3;
    const int shift = left & 7;
    std::vector<uint8_t> maskA(rowBytes), maskB(rowBytes);
    for (int i = 0; i < rowBytes; ++i) {
        const unsigned spread = static_cast<unsigned>(usedBits(i, width)) << (8 - shift);
        const int a = column + i;
        maskA[i] = a >= 0 && a < kRowBytes
                       ? static_cast<uint8_t>(spread >> 8) & columnMask(a, clip.x1, clip.x2)
                       : 0;
        maskB[i] = a + 1 >= 0 && a + 1 < kRowBytes
                       ? static_cast<uint8_t>(spread) & columnMask(a + 1, clip.x1, clip.x2)
                       : 0;
    }
    SurfaceState& s = state();
    for (int r = firstRow; r <= lastRow; ++r) {
        const uint8_t* row = in + static_cast<long>(r) * kPlanes * rowBytes;
        for (int p = 0; p < kPlanes; ++p) {
            uint8_t* out = &s.planes[s.activePage][p][(top + r) * kRowBytes];
            const uint8_t* bytes = row + p * rowBytes;
            for (int i = 0; i < rowBytes; ++i) {
                const unsigned spread = static_cast<unsigned>(bytes[i]) << (8 - shift);
                const uint8_t va = static_cast<uint8_t>(spread >> 8) & maskA[i];
                const uint8_t vb = static_cast<uint8_t>(spread) & maskB[i];
                if (op == XOR_PUT) {
                    if (maskA[i]) out[column + i] ^= va;
                    if (maskB[i]) out[column + i + 1] ^= vb;
                } else {
                    if (maskA[i])
                        out[column + i] = static_cast<uint8_t>((out[column + i] & ~maskA[i]) | va);
                    if (maskB[i])
                        out[column + i + 1] =
                            static_cast<uint8_t>((out[column + i + 1] & ~maskB[i]) | vb);
                }
            }
        }
    }
    touchActive();
}

}  // namespace platform
