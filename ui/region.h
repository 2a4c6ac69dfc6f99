// The rectangle every control is: it tests points, moves, draws itself and reacts to the
// current input event. Owners call dispatch on each control after every waitEvent; the first
// control that returns nonzero has consumed the event.
#pragma once

#include <cstdint>

// A rectangle by its corners, inclusive: the place of a control in its description.
struct Bounds {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class Region {
  public:
    Region() = default;
    Region(int left, int top, int right, int bottom);
    explicit Region(const Bounds& place) : Region(place.x1, place.y1, place.x2, place.y2) {}
    virtual ~Region() = default;
    Region(const Region&) = default;
    Region& operator=(const Region&) = default;

    // Nonzero when the point lies in the control (inclusive corners).
    virtual int contains(int x, int y) const;
    // Moves and resizes the control and recomputes what depends on the rectangle.
    virtual void setRect(int left, int top, int right, int bottom);
    virtual void draw() = 0;
    // Nonzero when the mouse or key part of inputEvent was consumed.
    virtual int handleMouse() = 0;
    virtual int handleKey() = 0;

    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// handleMouse for a mouse event, handleKey for a key.
int dispatch(Region& control);
