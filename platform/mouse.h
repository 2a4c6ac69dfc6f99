// The mouse driver (interrupt 33h) in 640 x 350 screen coordinates.
#pragma once

#include <cstdint>

namespace platform {

struct MouseRegisters {
    int16_t ax, bx, cx, dx, si, di, carry, flags;
};

// Calls interrupt 33h with ax (function) and bx, cx, dx set; the results come back in regs.
// Functions: 0 reset (ax = 0xFFFF and bx = 2 buttons when present, else 0), 1 show, 2 hide,
// 3 status (bx buttons: 1 left, 2 right, 4 middle; cx x; dx y), 4 set position (cx, dx),
// 7 horizontal limits (cx min, dx max), 8 vertical limits (cx min, dx max).
void mouseInterrupt(MouseRegisters& regs);

// Host side: the display back end and scripts report the pointer and buttons here.
void mouseHostMove(int x, int y);
void mouseHostButtons(int buttons);
// Whether a mouse exists (false forces "no driver", as for a keyboard-only run).
void mouseSetPresent(bool present);

}  // namespace platform
