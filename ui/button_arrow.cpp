/*
 * Shows a button as a triangle whose base is one side of the bounding rectangle and whose tip is
 * the middle of the opposite side. corners() turns the direction into three points, which draw()
 * fills or outlines before adding the shaded edges. contains() derives the same triangle from the
 * rectangle without calling corners(), so a change of shape has to be made in both.
 */
#include "ui/button_arrow.h"

#include <algorithm>

#include "platform/surface.h"

ArrowButton::ArrowButton(int left, int top, int right, int bottom, const char* caption, int face,
                         int textCol, int bevelWidth, ButtonAction buttonAction, int key,
                         int underlineIndex, int keyKind, int pressedFaceColour,
                         int pressedTextColour, int arrowDirection)
    : Button(left, top, right, bottom, caption, face, textCol, bevelWidth, buttonAction, key,
             underlineIndex, keyKind, pressedFaceColour, pressedTextColour),
      direction(static_cast<int16_t>(arrowDirection)) {}

void ArrowButton::corners(int xy[6]) const {
    const int cx = x1 + (x2 - x1) / 2;
    const int cy = y1 + (y2 - y1) / 2;
    int points[6];
    switch (direction) {
        case kArrowLeft: {
            const int p[6] = {x2, y1, x2, y2, x1, cy};
            std::copy(p, p + 6, points);
            break;
        }
        case kArrowRight: {
            const int p[6] = {x1, y1, x1, y2, x2, cy};
            std::copy(p, p + 6, points);
            break;
        }
        case kArrowUp: {
            const int p[6] = {x1, y2, x2, y2, cx, y1};
            std::copy(p, p + 6, points);
            break;
        }
        // Any value other than left, right and up is treated as down, here as well as in
        // contains() and draw().
        default: {
            const int p[6] = {x1, y1, x2, y1, cx, y2};
            std::copy(p, p + 6, points);
            break;
        }
    }
    std::copy(points, points + 6, xy);
}

int ArrowButton::contains(int x, int y) const {
    if (x < x1 || x > x2 || y < y1 || y > y2) return 0;
    const bool horizontal = direction == kArrowLeft || direction == kArrowRight;
    // Along the arrow's axis: how far the point is from the tip (0) toward the base (1); the
    // two slanted edges are that far open across the axis.
    const int tipAlong = direction == kArrowLeft    ? x1
                         : direction == kArrowRight ? x2
                         : direction == kArrowUp    ? y1
                                                    : y2;
    const int baseAlong = direction == kArrowLeft    ? x2
                          : direction == kArrowRight ? x1
                          : direction == kArrowUp    ? y2
                                                     : y1;
    const int along = horizontal ? x : y;
    const int across = horizontal ? y : x;
    const int lo = horizontal ? y1 : x1;
    const int hi = horizontal ? y2 : x2;
    const int mid = lo + (hi - lo) / 2;
    // Negative for right and down arrows; the offset from the tip is then negative or zero too, so
    // t still runs from 0 to 1.
    const int length = baseAlong - tipAlong;
    // Without extent along the axis there is nothing to divide by, so the whole base line counts
    // as inside.
    if (length == 0) return across >= lo && across <= hi ? 1 : 0;
    // Up arrow in a 0..20 square, point (2, 4): t = 4 / 20 = 0.2, so the edges lie at 10 - 2 = 8
    // and 10 + 2 = 12, and x = 2 is outside.
    const double t = static_cast<double>(along - tipAlong) / length;
    const double edgeLo = mid - t * (mid - lo);
    const double edgeHi = mid + t * (hi - mid);
    // Half a pixel of slack keeps the pixels along the slanted edges clickable.
    return across >= edgeLo - 0.5 && across <= edgeHi + 0.5 ? 1 : 0;
}

void ArrowButton::draw() {
    int xy[6];
    corners(xy);
    const int fill = currentFace();
    // fillPoly also draws the border, so without a bevel it takes the fill colour and disappears.
    const int outline = bevel == 0 ? fill : (pressed != 0 ? darkColour : lightColour);
    const int shade = pressed != 0 ? lightColour : darkColour;
    if (transparent == 0) {
        platform::setColour(outline);
        platform::setFillStyle(platform::SOLID_FILL, fill);
        platform::fillPoly(3, xy);
    } else if (bevel != 0) {
        // drawPoly does not close the shape itself, hence the first corner again as a fourth
        // point.
        const int closed[8] = {xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[0], xy[1]};
        platform::setColour(outline);
        platform::drawPoly(4, closed);
    }
    // These lines overwrite parts of the outline, so they must follow the polygon.
    if (bevel != 0) {
        platform::setColour(shade);
        const int tipX = xy[4], tipY = xy[5];
        switch (direction) {
            case kArrowLeft:
                platform::line(x2, y1, x2, y2);
                platform::line(x2, y2, tipX, tipY);
                break;
            case kArrowRight:
                platform::line(x1, y2, tipX, tipY);
                break;
            case kArrowUp:
                platform::line(x1, y2, x2, y2);
                break;
            default:
                platform::line(x1, y1, tipX, tipY);
                platform::line(x2, y1, tipX, tipY);
                break;
        }
    }
    if (text.length() > 0) {
        platform::setColour(currentTextColour());
        platform::outTextXY(textX, textY, text.text());
    }
    drawUnderline();
}
