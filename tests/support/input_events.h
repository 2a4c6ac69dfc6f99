// The input event that controls read, set by hand for a control's handler to take, without the
// event loop.
#pragma once

#include <cstdint>

#include "ui/input.h"

// A classified mouse event (kMouseLeftPress, ...) at the point.
inline void setMouseInput(int event, int x, int y) {
    inputEvent.source = 1;
    mouseEvent = static_cast<int16_t>(event);
    mouseX = static_cast<int16_t>(x);
    mouseY = static_cast<int16_t>(y);
}

// A key: a character (kind 1) or an extended key's scan code (kind 2).
inline void setKeyInput(int code, int kind) {
    inputEvent.source = 0;
    inputEvent.code = static_cast<int16_t>(code);
    inputEvent.kind = static_cast<int16_t>(kind);
}
