/*
 * Reports DOS critical errors and repairs the screen after Ctrl-Break. Both handlers test
 * screen.graphicsActive first, since drawing and status messages are used only in graphics mode.
 */
#include "shell/break_handlers.h"

#include <cstdio>

#include "core/hooks.h"
#include "platform/dos.h"
#include "platform/surface.h"
#include "shell/screen_buffers.h"
#include "shell/status_line.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {
const char* const kCriticalErrors[16] = {
    "write protect",        "unknown unit",       "drive not ready",
    "unknown command",      "data error (CRC)",   "bad request",
    "seek error",           "unknown media type", "sector not found",
    "printer out of paper", "write fault",        "read fault",
    "general failure",      "reserved",           "reserved",
    "invalid disk change",
};
}  // namespace

const char* criticalErrorText(int errorCode) {
    // The mask keeps the index inside the sixteen entries: code 0x12 gives entry 2, "drive not
    // ready".
    return kCriticalErrors[errorCode & 0x0F];
}

void startupBreakHandler() {
    // Nothing to repair yet: the program just goes on.
}

void breakHandler() {
    if (!screen.graphicsActive) return;
    FullScreenViewport full;
    // Remembered so that a pointer that was already hidden stays hidden afterwards.
    bool shown = inputEvent.mouse.shown != 0;
    if (shown) mouseHide();
    // The image goes first, because the controls are redrawn on top of it; either may be unset.
    if (cornerImage != nullptr) cornerImage->show();
    if (redrawCornerControls != nullptr) redrawCornerControls();
    if (shown) mouseShow();
}

void criticalErrorHandler(int errorCode) {
    const char* text = criticalErrorText(errorCode & 0xFF);
    if (screen.graphicsActive) {
        programHooks.statusMessage(text);
    } else {
        platform::dosWriteConsole(text);
        platform::dosWriteConsole("\n");
    }
}
