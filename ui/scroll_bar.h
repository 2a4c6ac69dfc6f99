// The scroll bar: a sunken track with an arrow button at each end and a thumb showing the
// current value. Two forms: vertical with the minimum at the top (beside lists) and
// horizontal with the minimum at the left (the measure bar, whose thumb shows the number).
#pragma once

#include <cstdint>

#include "ui/button_arrow.h"
#include "ui/colours.h"
#include "ui/panel.h"

// A scroll bar described by name; what is left out gives the vertical light grey bar beside a
// list, its minimum at the top:
//
//   ScrollBar bar({.bounds = {307, 145, 323, 265}, .maximum = fileCount, .page = 10});
//
// The fields keep the order in which designated initialisers must name them.
struct ScrollBarSpec {
    Bounds bounds{};
    int minimum = 1;
    int maximum = 1;
    int page = 1;  // the step of Page Up and Page Down and of a click beside the thumb
    bool vertical = true;
    int trackFace = colour::kLightGrey;
    int arrowFace = colour::kLightGrey;
    int thumbFace = colour::kLightGrey;
    int thumbText = colour::kLightGrey;
    int bevel = 1;
    bool minimumFirst = true;  // the minimum at the top (vertical) or at the left
};

class ScrollBar : public Panel {
  public:
    ScrollBar(int left, int top, int right, int bottom, int low, int high, int page, int isVertical,
              int trackFace, int arrowFace, int thumbFace, int thumbText, int bevelWidth,
              int minFirst);
    explicit ScrollBar(const ScrollBarSpec& spec);

    void setRect(int left, int top, int right, int bottom) override;
    // Track, both arrows, then the thumb.
    void draw() override;
    // Both return 1 when the event was the bar's (the value or the thumb may have changed).
    int handleMouse() override;
    int handleKey() override;

    // Places the arrows, the channel and the thumb for the rectangle and the range.
    void layout();
    // Moves the thumb to the place of current and draws it.
    void placeThumb();
    // Moves the thumb's leading edge to a coordinate along the bar; current follows.
    void moveThumbTo(int position);
    int16_t valueFromThumb() const;
    // Edge length of the arrows (and of the thumb across the bar).
    int arrowSize() const;
    // Length of the thumb along the bar: the arrow size, or more for the horizontal form
    // when its numbers need more room.
    int thumbLength() const;
    // Whether a thumb is being dragged (one drag at a time in the program).
    static bool dragging();

    int16_t minimum, maximum;
    int16_t pageStep;
    int16_t vertical;
    int16_t homeKey = 71, endKey = 79, pageUpKey = 73, pageDownKey = 81;
    int16_t steppedBack = 0, steppedForward = 0;
    int16_t minAtStart;
    int16_t showNumber = 1;
    int16_t current;
    float scale = 0.0f;
    Panel channel;
    Panel thumb;
    ArrowButton firstArrow, secondArrow;

  private:
    struct ThumbPlace {
        int x1, y1, x2, y2;
    };
    ThumbPlace drawnThumb{};
    bool thumbDrawn = false;

    int channelStart() const { return vertical != 0 ? channel.y1 : channel.x1; }
    int channelEnd() const { return vertical != 0 ? channel.y2 : channel.x2; }
    int thumbEdge() const { return vertical != 0 ? thumb.y1 : thumb.x1; }
    void setThumbEdge(int edge);
    void eraseThumb();
    void drawThumb();
    // Steps current by delta within the range and places the thumb.
    void step(int delta);
    int firstStep() const { return vertical != 0 ? -1 : 1; }
    bool inFarStretch(int x, int y) const;
};
