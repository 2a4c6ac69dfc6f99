/*
 * Draws the strip from y 336 down in three forms: a notice, a bar of function keys or a legend of
 * edit keys. Each form starts with a full-width panel, which covers what stood there before. The
 * public functions switch to the full-screen viewport first, because the coordinates count from
 * the screen's corner and a caller may be drawing inside a smaller viewport.
 */
#include "shell/status_line.h"

#include <cstdio>
#include <cstring>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "shell/controls.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/panel.h"

namespace {

constexpr int kTop = 336;
constexpr int kFace = 12;

// Relies on the caller having set the full-screen viewport.
void drawNoticePanel(const char* text) {
    Panel panel(0, kTop, screen.maxX, screen.maxY - 1, "", kFace, 15, 1);
    panel.draw();
    drawText(8, 339, text, 15, kFace, false);
}

// Waits for any key or a click of either button.
void waitKeyOrClick() {
    // Keys typed before the message appeared must not dismiss it unread.
    flushKeys();
    if (mousePresent()) mouseShow();
    for (;;) {
        if (pollKey().kind != kKeyNone) break;
        if (mousePresent()) {
            // Refreshes mouseEvent, which the next line tests.
            classifyMouse();
            if (mouseEvent == kMouseLeftPress || mouseEvent == kMouseRightPress) break;
        }
        platform::idle();
    }
    if (mousePresent()) mouseHide();
}

void drawPlainPanel() {
    Panel panel(0, kTop, screen.maxX, screen.maxY - 1, "", 7, 0, 1);
    panel.draw();
}

}  // namespace

// Remembers the last heading and step between calls, so a running count rewrites only its digits.
// A negative number draws the panel without a count and forgets both texts, so the next call draws
// everything again.
void statusProgress(const char* heading, const char* step, int number) {
    static const char* shownHeading = nullptr;
    static const char* shownStep = nullptr;
    FullScreenViewport full;
    // The texts are the caller's constants: the same pointer is the same text.
    if (heading != shownHeading || step != shownStep || number < 0) {
        drawNoticePanel(heading);
        drawText(112, 339, step, 15, kFace, false);
        shownHeading = heading;
        shownStep = step;
    }
    if (number < 0) {
        shownHeading = shownStep = nullptr;
        return;
    }
    char text[16];
    // The trailing blanks cover digits left by a longer number: 7 after 1200 still writes four
    // characters. The largest int needs 10 digits, 3 blanks and the terminator, 14 of the 16
    // bytes.
    std::snprintf(text, sizeof text, "%d   ", number);
    drawText(264, 339, text, 15, kFace, false);
}

void drawStatusLine() {
    FullScreenViewport full;
    drawPlainPanel();
    if (controls == nullptr) return;
    for (TwoTextButton& key : controls->functionKeys) key.draw();
}

void drawCtrlStatusLine() {
    FullScreenViewport full;
    drawPlainPanel();
    if (controls == nullptr) return;
    for (TwoTextButton& key : controls->ctrlFunctionKeys) key.draw();
}

void drawEditKeyLegend() {
    struct Pair {
        const char* key;
        int keyX;
        const char* word;
        int wordX;
    };
    static const Pair kAlways[] = {
        {"Del", 8, "Cut", 48}, {"Space", 88, "Copy", 144}, {"Ins", 192, "Paste", 232}};
    static const Pair kWithWindow[] = {{"M", 288, "Merge", 304},
                                       {"X", 360, "Tie", 376},
                                       {"3", 416, "Triplet", 432},
                                       {"[", 504, "short", 520},
                                       {"]", 576, "long", 592}};
    FullScreenViewport full;
    drawPlainPanel();
    auto draw = [](const Pair& pair) {
        drawText(pair.keyX, 339, pair.key, 4, 7, false);
        drawText(pair.wordX, 339, pair.word, 0, 7, false);
    };
    for (const Pair& pair : kAlways) draw(pair);
    if (entryWindowIsOpen()) {
        for (const Pair& pair : kWithWindow) draw(pair);
    }
}

void statusMessage(const char* text) {
    platform::Viewport saved = platform::getViewport();
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    drawNoticePanel(text);
    platform::beep();
    waitKeyOrClick();
    platform::setFillStyle(platform::SOLID_FILL, kFace);
    // Characters are 8 pixels wide, so a text of 10 covers x 8 to 87.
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
