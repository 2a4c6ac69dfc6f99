#include "shell/status_line.h"

#include <cstring>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/panel.h"

namespace {

constexpr int kTop = 336;
constexpr int kFace = 12;

void drawNoticePanel(const char* text) {
    Panel panel(0, kTop, screen.maxX, screen.maxY - 1, "", kFace, 15, 1);
    panel.draw();
    drawText(8, 339, text, 15, kFace, false);
}

// Waits for any key or a click of either button.
void waitKeyOrClick() {
    flushKeys();
    if (mousePresent()) mouseShow();
    for (;;) {
        if (pollKey().kind != 0) break;
        if (mousePresent()) {
            classifyMouse();
            if (mouseEvent == kMouseLeftPress || mouseEvent == kMouseRightPress) break;
        }
        platform::idle();
    }
    if (mousePresent()) mouseHide();
}

}  // namespace

void (*drawStatusLineHook)() = nullptr;

void drawStatusLine() {
    if (drawStatusLineHook != nullptr) {
        drawStatusLineHook();
        return;
    }
    Panel panel(0, kTop, screen.maxX, screen.maxY - 1, "", 7, 0, 1);
    panel.draw();
}

void statusMessage(const char* text) {
    platform::Viewport saved = platform::getViewport();
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    drawNoticePanel(text);
    platform::beep();
    waitKeyOrClick();
    platform::setFillStyle(platform::SOLID_FILL, kFace);
    platform::bar(8, 339, 8 + static_cast<int>(std::strlen(text)) * 8 - 1, 346);
    drawStatusLine();
    platform::setViewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

void statusNotice(const char* text) {
    platform::Viewport saved = platform::getViewport();
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    drawNoticePanel(text);
    platform::setViewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}
