/*
 * Creates the corner picture, checked by requireMemory, and deletes it; clearing the pointer lets
 * a second free do nothing.
 */
#include "shell/screen_buffers.h"

#include <new>

#include "core/far_list.h"

ScreenArea* cornerImage = nullptr;
void (*redrawCornerControls)() = nullptr;

void allocateScreenBuffers() {
    cornerImage = new (std::nothrow) ScreenArea;
    requireMemory(cornerImage);
}

void freeScreenBuffers() {
    delete cornerImage;
    cornerImage = nullptr;
}
