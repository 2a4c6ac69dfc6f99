/*
 * Converts between a value in a range and the pixel position of a thumb, and changes the value by
 * mouse or key. layout derives the arrows, the channel and scale from the rectangle and the range;
 * placeThumb goes from current to a position, valueFromThumb from a position back to a value. The
 * channel holds the positions of the thumb's leading edge, not the area the thumb covers. After a
 * change of minimum or maximum, layout must run before placeThumb, because channel and scale
 * depend on the range.
 */
#include "ui/scroll_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {
// One flag for all bars. A press on a thumb sets it; the next handled mouse event that is not a
// held move over the thumb or channel clears it.
bool thumbDragged = false;
}  // namespace

bool ScrollBar::dragging() {
    return thumbDragged;
}

// The thumb and arrows start with empty rectangles, and layout places them once the bar's own
// rectangle and bevel are set. firstArrow is the top one in the vertical form but the right one in
// the horizontal form.
ScrollBar::ScrollBar(int left, int top, int right, int bottom, int low, int high, int page,
                     int isVertical, int trackFace, int arrowFace, int thumbFace, int thumbText,
                     int bevelWidth, int minFirst)
    : Panel(left, top, right, bottom, "", trackFace, trackFace, bevelWidth),
      minimum(static_cast<int16_t>(low)),
      maximum(static_cast<int16_t>(high)),
      pageStep(static_cast<int16_t>(page)),
      vertical(static_cast<int16_t>(isVertical)),
      minAtStart(static_cast<int16_t>(minFirst)),
      current(static_cast<int16_t>(low)),
      thumb(0, 0, 0, 0, "", thumbFace, thumbText, 1),
      firstArrow(0, 0, 0, 0, "", arrowFace, 0, 1, nullptr, isVertical != 0 ? kScanUp : kScanRight,
                 -1, 2, arrowFace, 0, isVertical != 0 ? kArrowUp : kArrowRight),
      secondArrow(0, 0, 0, 0, "", arrowFace, 0, 1, nullptr, isVertical != 0 ? kScanDown : kScanLeft,
                  -1, 2, arrowFace, 0, isVertical != 0 ? kArrowDown : kArrowLeft) {
    pressed = 1;
    layout();
}

ScrollBar::ScrollBar(const ScrollBarSpec& spec)
    : ScrollBar(spec.bounds.x1, spec.bounds.y1, spec.bounds.x2, spec.bounds.y2, spec.minimum,
                spec.maximum, spec.page, spec.vertical ? 1 : 0, spec.trackFace, spec.arrowFace,
                spec.thumbFace, spec.thumbText, spec.bevel, spec.minimumFirst ? 1 : 0) {}

void ScrollBar::setRect(int left, int top, int right, int bottom) {
    Panel::setRect(left, top, right, bottom);
    thumbDrawn = false;  // the bar is somewhere else now
    layout();
}

int ScrollBar::arrowSize() const {
    if (vertical != 0) return static_cast<int>(0.5f + screen.aspect * (x2 - x1 - 2 * bevel));
    return static_cast<int>((y2 - y1 - 2 * bevel) / screen.aspect + 0.5f);
}

int ScrollBar::thumbLength() const {
    const int e = arrowSize();
    if (vertical != 0 || showNumber == 0) return e;
    // The horizontal thumb is as wide as the widest number of the range needs, bevel included.
    char low[16], high[16];
    std::snprintf(low, sizeof low, "%d", minimum);
    std::snprintf(high, sizeof high, "%d", maximum);
    // Both ends are measured since the minimum can be the wider one: -100 in a range up to 50
    // needs 4 * 8 + 2 = 34.
    return std::max(e, std::max(captionWidth(low), captionWidth(high)) + 2);
}

void ScrollBar::layout() {
    const int b = bevel;
    const int e = arrowSize();
    const int length = thumbLength();
    const int range = maximum - minimum;
    if (vertical != 0) {
        firstArrow.setRect(x1 + b, y1 + b, x2 - b, y1 + b + e);
        secondArrow.setRect(x1 + b, y2 - b - e, x2 - b, y2 - b);
        int start = y1 + b + e + 1, end = y2 - b - 2 * e - 1;
        // A short range shortens the channel, so that neighbouring values lie at most one thumb
        // apart. For 145 to 265 with bevel 1, e = 10 and values 1 to 3, start is 157 and end 243,
        // cut to 157 + 2 * 10 = 177; scale becomes 10.
        if (end - start > e * range) end = start + e * range;
        channel.setRect(x1 + b, start, x2 - b, end);
        thumb.setRect(x1 + b, start, x2 - b, start + e);
    } else {
        secondArrow.setRect(x1 + b, y1 + b, x1 + b + e, y2 - b);
        firstArrow.setRect(x2 - b - e, y1 + b, x2 - b, y2 - b);
        // The thumb can be longer than an arrow here, so its own length is kept free before the
        // right arrow.
        int start = x1 + b + e + 1, end = x2 - b - e - length - 1;
        if (end - start > e * range) end = start + e * range;
        channel.setRect(start, y1 + b, end, y2 - b);
        thumb.setRect(start, y1 + b, start + length, y2 - b);
    }
    scale = range != 0 ? static_cast<float>(channelEnd() - channelStart()) / range : 0.0f;
}

void ScrollBar::setThumbEdge(int edge) {
    if (vertical != 0)
        thumb.setRect(thumb.x1, edge, thumb.x2, edge + (thumb.y2 - thumb.y1));
    else
        thumb.setRect(edge, thumb.y1, edge + (thumb.x2 - thumb.x1), thumb.y2);
}

void ScrollBar::eraseThumb() {
    // Where it was drawn: a new layout may have moved or resized it since.
    const ThumbPlace p =
        thumbDrawn ? drawnThumb : ThumbPlace{thumb.x1, thumb.y1, thumb.x2, thumb.y2};
    platform::setFillStyle(platform::SOLID_FILL, faceColour);
    platform::bar(p.x1, p.y1, p.x2, p.y2);
}

void ScrollBar::drawThumb() {
    char number[16] = "";
    if (showNumber != 0) {
        std::snprintf(number, sizeof number, "%d", current);
        // Only a thumb that cannot widen (the vertical form) drops leading digits.
        const int digits = static_cast<int>(std::strlen(number));
        if (captionWidth(number) > thumb.x2 - thumb.x1 && digits > 1) {
            // The modulus ends as 10 to the power digits - 1, which removes the first digit: 123 %
            // 100 gives 23. Zeros that would then lead are lost too, so 105 shows 5.
            int modulus = 1;
            for (int i = 1; i < digits; ++i) modulus *= 10;
            std::snprintf(number, sizeof number, "%d", current % modulus);
        }
    }
    thumb.setText(number);
    thumb.draw();
    drawnThumb = {thumb.x1, thumb.y1, thumb.x2, thumb.y2};
    thumbDrawn = true;
}

void ScrollBar::placeThumb() {
    // With start 157 and scale 10, value 2 of 1 to 3 goes to 157 + 10 = 167.
    const int edge = std::min(channelStart() + static_cast<int>((current - minimum) * scale + 0.5f),
                              channelEnd());
    eraseThumb();
    setThumbEdge(edge);
    drawThumb();
}

void ScrollBar::moveThumbTo(int position) {
    eraseThumb();
    // On a bar too short for its parts channelEnd lies before channelStart; the inner max keeps
    // the bounds in the order std::clamp requires.
    setThumbEdge(std::clamp(position, channelStart(), std::max(channelStart(), channelEnd())));
    drawThumb();
    current = valueFromThumb();
}

int16_t ScrollBar::valueFromThumb() const {
    // An empty range has scale 0, which must not reach the division. Otherwise the nearest value
    // wins: edge 165 with start 157 and scale 10 gives 0.5 + 0.8 = 1.3, cut to 1 step above the
    // minimum.
    if (scale == 0.0f) return minimum;
    return static_cast<int16_t>(minimum +
                                static_cast<int>(0.5f + (thumbEdge() - channelStart()) / scale));
}

void ScrollBar::draw() {
    Panel::draw();
    firstArrow.draw();
    secondArrow.draw();
    // The thumb is drawn where its rectangle stands; after a change of current only placeThumb
    // moves it.
    drawThumb();
}

void ScrollBar::step(int delta) {
    current = static_cast<int16_t>(
        std::clamp(current + delta, static_cast<int>(minimum), static_cast<int>(maximum)));
    placeThumb();
}

bool ScrollBar::inFarStretch(int x, int y) const {
    if (contains(x, y) == 0) return false;
    // The thumb at its last place reaches into this stretch, so handleMouse tests for the thumb
    // first.
    if (vertical != 0) return y > channel.y2 && y < secondArrow.y1;
    return x > channel.x2 && x < firstArrow.x1;
}

int ScrollBar::handleMouse() {
    steppedBack = 0;
    steppedForward = 0;
    const int along = vertical != 0 ? mouseY : mouseX;
    const bool onThumb = thumb.contains(mouseX, mouseY) != 0;
    const bool inChannel = channel.contains(mouseX, mouseY) != 0;
    if (mouseEvent == kMouseLeftPress) {
        if (onThumb) {
            thumbDragged = true;
            return 1;
        }
        if (inChannel) {
            moveThumbTo(along);
            return 1;
        }
        if (inFarStretch(mouseX, mouseY) && current != maximum) {
            current = maximum;
            placeThumb();
            return 1;
        }
    }
    if (thumbDragged) {
        // Leaving both the thumb and the channel ends the drag just as a release does, with the
        // value taken from the thumb's last place.
        if (mouseEvent == kMouseLeftHeld && (inChannel || onThumb)) {
            const int16_t kept = current;
            moveThumbTo(along);
            // moveThumbTo has changed current; restoring it hides the new value from owners until
            // the drag ends.
            current = kept;
            return 1;
        }
        current = valueFromThumb();
        thumbDragged = false;
        return 1;
    }
    if (firstArrow.handleMouse() != 0) {
        // The flags tell which arrow was used, not the sign of the step: firstStep is 1 in the
        // horizontal form, so steppedBack goes with a rise there.
        steppedBack = 1;
        step(firstStep());
        return 1;
    }
    if (secondArrow.handleMouse() != 0) {
        steppedForward = 1;
        step(-firstStep());
        return 1;
    }
    return 0;
}

int ScrollBar::handleKey() {
    steppedBack = 0;
    steppedForward = 0;
    if (clickKey(firstArrow) != 0) {
        steppedBack = 1;
        step(firstStep());
        return 1;
    }
    if (clickKey(secondArrow) != 0) {
        steppedForward = 1;
        step(-firstStep());
        return 1;
    }
    // Character and extended codes overlap: 71 is Home as an extended key but 'G' as a character.
    if (inputEvent.source != kEventKeyboard || inputEvent.kind != kKeyExtended) return 0;
    const int code = inputEvent.code;
    if (code == homeKey) {
        current = minimum;
    } else if (code == endKey) {
        current = maximum;
    } else if (code == pageUpKey) {
        current = static_cast<int16_t>(std::max(current - pageStep, static_cast<int>(minimum)));
    } else if (code == pageDownKey) {
        current = static_cast<int16_t>(std::min(current + pageStep, static_cast<int>(maximum)));
    } else {
        return 0;
    }
    placeThumb();
    return 1;
}
