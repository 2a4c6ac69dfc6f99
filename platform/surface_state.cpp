// The surface's state and the pixel primitives the drawing operations share.
#include <algorithm>

#include "platform/host/surface_state.h"

namespace platform::surface_detail {

// The single instance, created on first use, that the drawing operations share.
SurfaceState& state() {
    static SurfaceState instance;
    return instance;
}

// Only records the code; the caller must still return by itself.
void fail(int code) {
    state().result = code;
}

// Keeps coordinates in the 16-bit range, so a difference of two is at most 65535.
int clampCoord(int value) {
    return std::clamp(value, -32768, 32767);
}

Rect clipRect() {
    const Viewport& v = state().viewport;
    Rect r = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
    if (v.clip) r = {v.x1, v.y1, v.x2, v.y2};
    return r;
}

// Call after changing the active page; patternSpan and paintBits do not do it themselves.
void touchActive() {
    ++state().pageVersion[state().activePage];
}

// Mask of the pixels x1 to x2 within one byte, leftmost in the high bit, or 0 if none fall there.
// For column 1 and x 10 to 13, lo = 2 and hi = 5 give 0x3C.
uint8_t columnMask(int column, int x1, int x2) {
    const int lo = std::max(x1 - column * 8, 0);
    const int hi = std::min(x2 - column * 8, 7);
    if (lo > hi) return 0;
    return static_cast<uint8_t>((0xFF >> lo) & (0xFF << (7 - hi)));
}

// Does no clipping: the span must lie on the screen with x1 <= x2. Pattern bits follow byte
// boundaries, hence the screen's grid, and a clear bit writes colour 0 rather than leaving the
// pixel.
void patternSpan(int y, int x1, int x2, uint8_t pattern, int colour) {
    SurfaceState& s = state();
    const int first = x1 >> 3;
    const int last = x2 >> 3;
    const int rowStart = y * kRowBytes;
    for (int p = 0; p < kPlanes; ++p) {
        uint8_t* row = &s.planes[s.activePage][p][rowStart];
        const uint8_t ink = (colour >> p) & 1 ? pattern : 0;
        // With both ends in one byte a single mask does it; the fill below would get a reversed
        // range.
        if (first == last) {
            const uint8_t m = columnMask(first, x1, x2);
            row[first] = static_cast<uint8_t>((row[first] & ~m) | (ink & m));
            continue;
        }
        const uint8_t head = columnMask(first, x1, x2);
        const uint8_t tail = columnMask(last, x1, x2);
        row[first] = static_cast<uint8_t>((row[first] & ~head) | (ink & head));
        std::fill(row + first + 1, row + last, ink);
        row[last] = static_cast<uint8_t>((row[last] & ~tail) | (ink & tail));
    }
}

uint8_t fillPatternRow(int y) {
    const SurfaceState& s = state();
    switch (s.fillPattern) {
        case EMPTY_FILL:
            return 0x00;
        case USER_FILL:
            return s.userPattern[y & 7];
        default:
            return 0xFF;
    }
}

// Takes screen coordinates; a rectangle wholly clipped away leaves the page version alone.
void fillRect(Rect r) {
    const Rect clip = clipRect();
    r = {std::max(r.x1, clip.x1), std::max(r.y1, clip.y1), std::min(r.x2, clip.x2),
         std::min(r.y2, clip.y2)};
    if (r.empty()) return;
    const int colour = state().fillColour;
    for (int y = r.y1; y <= r.y2; ++y) patternSpan(y, r.x1, r.x2, fillPatternRow(y), colour);
    touchActive();
}

// Paints only the set bits and leaves the pixels under clear bits as they were, unlike
// patternSpan.
void paintBits(int x0, int y, uint8_t bits, int colour, int clipX1, int clipX2) {
    if (bits == 0 || y < 0 || y >= kScreenHeight) return;
    SurfaceState& s = state();
    const int column = x0 >> 3;  // rounds down for negative x0 too
    const int shift = x0 - column * 8;
    // Spreads the byte over two columns. For x0 = -3 and bits 0xFF, column is -1 and shift 5,
    // giving 0x07 and 0xF8; the first is off the screen, the second covers pixels 0 to 4.
    const unsigned spread = static_cast<unsigned>(bits) << (8 - shift);
    const uint8_t parts[2] = {static_cast<uint8_t>(spread >> 8), static_cast<uint8_t>(spread)};
    for (int i = 0; i < 2; ++i) {
        const int c = column + i;
        if (c < 0 || c >= kRowBytes) continue;
        const uint8_t m = parts[i] & columnMask(c, clipX1, clipX2);
        if (m == 0) continue;
        const int offset = y * kRowBytes + c;
        for (int p = 0; p < kPlanes; ++p) {
            uint8_t& b = s.planes[s.activePage][p][offset];
            b = (colour >> p) & 1 ? (b | m) : (b & ~m);
        }
    }
}

}  // namespace platform::surface_detail
