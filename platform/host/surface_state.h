// Inside the surface: the pages, the drawing state and the pixel primitives that the drawing
// operations share. Only the surface and display files include this.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace platform::surface_detail {

constexpr int kPlanes = 4;

// An inclusive rectangle in screen coordinates.
struct Rect {
    int x1, y1, x2, y2;
    bool empty() const { return x1 > x2 || y1 > y2; }
};

struct SurfaceState {
    uint8_t planes[kPageCount][kPlanes][kPlaneBytes] = {};
    int activePage = 0;
    int visualPage = 0;
    Viewport viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1, true};
    int colour = 15;
    int fillPattern = SOLID_FILL;
    int fillColour = 15;
    uint8_t userPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int lineStyle = SOLID_LINE;
    uint16_t linePattern = 0xFFFF;
    int thickness = NORM_WIDTH;
    int justifyH = LEFT_TEXT;
    int justifyV = TOP_TEXT;
    uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    int result = grOk;
    bool open = false;
    // Bumped by every change, so that the display knows when to show a page again.
    uint32_t pageVersion[kPageCount] = {};
    uint32_t paletteVersion = 0;
};

SurfaceState& state();

// Records an error for graphResult.
void fail(int code);
// Brings a caller's coordinate into the range the surface works in (16-bit, as the drawing
// library of the original machine took), so that no arithmetic overflows.
int clampCoord(int value);
// Drawing region in screen coordinates: the viewport when clipping is on, always the screen.
Rect clipRect();
// Viewport-relative point to screen coordinates.
inline int toScreenX(int x) {
    return state().viewport.x1 + clampCoord(x);
}
inline int toScreenY(int y) {
    return state().viewport.y1 + clampCoord(y);
}
// Marks the active page changed.
void touchActive();

// Pixel of a page in screen coordinates; the caller has checked the bounds.
inline void setPixel(int page, int x, int y, int colour) {
    SurfaceState& s = state();
    const int offset = y * kRowBytes + (x >> 3);
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    for (int p = 0; p < kPlanes; ++p) {
        uint8_t& b = s.planes[page][p][offset];
        b = (colour >> p) & 1 ? (b | bit) : (b & ~bit);
    }
}
inline int pixelAt(int page, int x, int y) {
    const SurfaceState& s = state();
    const int offset = y * kRowBytes + (x >> 3);
    const int shift = 7 - (x & 7);
    int colour = 0;
    for (int p = 0; p < kPlanes; ++p) colour |= ((s.planes[page][p][offset] >> shift) & 1) << p;
    return colour;
}
// Plots on the active page when (x, y) lies in the clip rectangle.
inline void plotClipped(int x, int y, int colour, const Rect& clip) {
    if (x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2)
        setPixel(state().activePage, x, y, colour);
}

// Bits of byte column `column` that lie in x1..x2 (screen x), leftmost pixel in bit 7.
uint8_t columnMask(int column, int x1, int x2);

// Row y of the active page, columns x1..x2 (screen, already clipped): pattern bits 1 take
// `colour`, bits 0 take colour 0. The pattern byte lines up with the screen's byte columns.
void patternSpan(int y, int x1, int x2, uint8_t pattern, int colour);
// Fills the clipped rectangle with the current fill style.
void fillRect(Rect r);
// The fill style's pattern byte for screen row y.
uint8_t fillPatternRow(int y);

// Paints the 1 bits of `bits` (bit 7 at screen x0) in row y of the active page in `colour`,
// keeping to x in clipX1..clipX2.
void paintBits(int x0, int y, uint8_t bits, int colour, int clipX1, int clipX2);

}  // namespace platform::surface_detail
