// How host input enters the machine: the window back end and the signal handlers report here,
// in SDL terms (plain integers, so that this header needs no SDL). The keyboard turns keys into
// BIOS codes; the mouse takes positions already in 640 x 350 screen coordinates.
#pragma once

#include "platform/events.h"

namespace platform {

void hostKeyDown(int sdlScancode, int sdlKeycode, unsigned sdlMod);
void hostKeyUp(int sdlScancode, int sdlKeycode, unsigned sdlMod);
// Text typed (UTF-8) for keys whose character depends on the keyboard layout.
void hostTextInput(const char* utf8);
// Modifier state as the host keeps it (SDL_GetModState), for the shift-state byte.
void hostModifiers(unsigned sdlMod);
void hostMouseMotion(int x, int y);
void hostMouseButton(int button, bool down, int x, int y);  // 1 left, 2 middle, 3 right
void hostRequestQuit(QuitReason reason);
void hostRequestBreak();

}  // namespace platform
