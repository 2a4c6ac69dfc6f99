// Screen buffers the shell keeps from start-up to shut-down.
#pragma once

#include "ui/screen_area.h"

// The top-left 17 x 17 pixels, saved at the end of start-up; the break handler puts it back.
extern ScreenArea* cornerImage;

// Redraws what the break echo may have covered besides the corner picture (the song's file
// name and the top of the left panel) once the main screen exists; null before.
extern void (*redrawCornerControls)();

void allocateScreenBuffers();
void freeScreenBuffers();
