// Lines in the current colour, line style and thickness: line, rectangle, polygon outline.
#include <algorithm>
#include <cstdlib>

#include "platform/host/surface_lines.h"
#include "platform/host/surface_state.h"

namespace platform {

using namespace surface_detail;

namespace surface_detail {

// Takes screen coordinates, both ends included, and leaves touchActive to the caller so that a
// shape of several lines marks the page once.
void drawLine(int x1, int y1, int x2, int y2) {
    const SurfaceState& s = state();
    const Rect clip = clipRect();
    const bool thick = s.thickness == THICK_WIDTH;
    // A thick line reaches one pixel to either side, so it can still show when its centre lies
    // just outside the clip.
    const int margin = thick ? 1 : 0;
    if (std::max(x1, x2) + margin < clip.x1 || std::min(x1, x2) - margin > clip.x2 ||
        std::max(y1, y2) + margin < clip.y1 || std::min(y1, y2) - margin > clip.y2)
        return;
    const uint16_t pattern = s.linePattern;
    const int colour = s.colour;
    // patternSpan does not clip; the rejection above ensures that y1 is inside and left does not
    // exceed right.
    if (y1 == y2 && !thick && pattern == 0xFFFF) {  // the common case, a byte at a time
        const int left = std::max(std::min(x1, x2), clip.x1);
        const int right = std::min(std::max(x1, x2), clip.x2);
        patternSpan(y1, left, right, 0xFF, colour);
        return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    const bool alongX = dx >= -dy;  // thick lines widen across the main direction
    // Bresenham's error term, with dy negative. From (5, 2) to (0, 0) it starts at 5 - 2 = 3, and
    // the rows change after x = 4 and x = 2.
    int err = dx + dy;
    int x = x1;
    int y = y1;
    for (unsigned bit = 0;; ++bit) {
        // The bit advances on clipped pixels too, so the pattern counts from the line's start and
        // repeats after 16 pixels.
        if (pattern & (0x8000u >> (bit & 15))) {
            plotClipped(x, y, colour, clip);
            if (thick) {
                plotClipped(alongX ? x : x - 1, alongX ? y - 1 : y, colour, clip);
                plotClipped(alongX ? x : x + 1, alongX ? y + 1 : y, colour, clip);
            }
        }
        if (x == x2 && y == y2) break;
        // Both tests use this one value; when both pass, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

}  // namespace surface_detail

void line(int x1, int y1, int x2, int y2) {
    drawLine(toScreenX(x1), toScreenY(y1), toScreenX(x2), toScreenY(y2));
    touchActive();
}

// Each side is a separate line, so the line pattern starts afresh at each corner.
void rectangle(int x1, int y1, int x2, int y2) {
    const int left = toScreenX(x1), top = toScreenY(y1);
    const int right = toScreenX(x2), bottom = toScreenY(y2);
    drawLine(left, top, right, top);
    drawLine(right, top, right, bottom);
    drawLine(right, bottom, left, bottom);
    drawLine(left, bottom, left, top);
    touchActive();
}

// Points are x, y pairs. Fewer than two draw nothing, and the last is not joined to the first.
void drawPoly(int pointCount, const int* xy) {
    if (pointCount < 0 || (pointCount > 0 && xy == nullptr)) return fail(grError);
    for (int i = 0; i + 1 < pointCount; ++i)
        drawLine(toScreenX(xy[2 * i]), toScreenY(xy[2 * i + 1]), toScreenX(xy[2 * i + 2]),
                 toScreenY(xy[2 * i + 3]));
    touchActive();
}

}  // namespace platform
