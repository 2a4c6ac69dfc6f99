/*
 * Supplies the rectangle behaviour controls inherit and hands the current input event to a
 * control's mouse or key handler; whatever is not marked as a mouse event goes to handleKey.
 */
#include "ui/region.h"

#include "ui/input.h"

Region::Region(int left, int top, int right, int bottom) {
    Region::setRect(left, top, right, bottom);
}

int Region::contains(int x, int y) const {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2 ? 1 : 0;
}

void Region::setRect(int left, int top, int right, int bottom) {
    x1 = static_cast<int16_t>(left);
    y1 = static_cast<int16_t>(top);
    x2 = static_cast<int16_t>(right);
    y2 = static_cast<int16_t>(bottom);
}

int dispatch(Region& control) {
    return inputEvent.source == kEventMouse ? control.handleMouse() : control.handleKey();
}
