// Mouse driver state for the rest of the machine layer (host input, input scripts, display).
#pragma once

#include <cstdint>

namespace platform {

bool mouseIsPresent();
// Button bits as the host (or a script) holds them: 1 left, 2 right, 4 middle.
int mouseHostButtonState();
// How many times the program has read the mouse status (function 3).
uint64_t mouseStatusPolls();
// True while the program shows the pointer (functions 1 and 2), for the window's cursor.
bool mouseCursorVisible();

}  // namespace platform
