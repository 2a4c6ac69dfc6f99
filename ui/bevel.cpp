/*
 * Draws raised or sunken edges by giving the top and left sides one colour and the bottom and
 * right sides the other.
 */
#include "ui/bevel.h"

#include "platform/surface.h"

void fillQuad(const int* xy, int colour) {
    platform::setColour(colour);
    platform::setFillStyle(platform::SOLID_FILL, colour);
    platform::fillPoly(4, xy);
}

void drawBevel(int x1, int y1, int x2, int y2, int bevel, bool pressed, int lightColour,
               int darkColour) {
    if (bevel <= 0) return;
    const int lit = pressed ? darkColour : lightColour;
    const int shade = pressed ? lightColour : darkColour;
    if (bevel == 1) {
        platform::setColour(lit);
        platform::line(x1, y1, x2, y1);
        platform::line(x1, y1, x1, y2);
        platform::setColour(shade);
        platform::line(x2, y2, x2, y1);
        platform::line(x2, y2, x1, y2);
        return;
    }
    // Both ends count, so bevel 3 at x1 = 10 covers columns 10 to 12.
    const int k = bevel - 1;
    const int l = x1 + k, t = y1 + k, r = x2 - k, b = y2 - k;
    // Corners go along the inner edge and back along the outer one, so the outline never crosses
    // itself.
    const int top[8] = {l, t, r, t, x2, y1, x1, y1};
    const int left[8] = {l, t, l, b, x1, y2, x1, y1};
    const int bottom[8] = {l, b, r, b, x2, y2, x1, y2};
    const int right[8] = {r, t, r, b, x2, y2, x2, y1};
    fillQuad(top, lit);
    fillQuad(left, lit);
    fillQuad(bottom, shade);
    fillQuad(right, shade);
}
