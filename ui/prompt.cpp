/*
 * Waits for a key at a blinking cursor and builds one-line prompts on that. waitKeyWithCursor
 * polls keyboard and mouse until one of them answers; promptAt repeats it until the key is an
 * accepted one, then blanks the text; promptLine does this on text row 24 for the two helpers
 * after it.
 */
#include <cstring>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {
void drawCursor(int x, int y, int colour) {
    platform::setColour(colour);
    platform::outTextXY(x, y + 1, "_");
}
}  // namespace

KeyResult waitKeyWithCursor(int x, int y, int colour1, int colour2, bool echo, bool toUpper,
                            int16_t clickValue, bool keepTypedAhead) {
    if (!keepTypedAhead) flushKeys();
    bool mouse = mousePresent();
    if (mouse) mouseShow();
    KeyResult result;
    int cursorColour = colour1;
    uint32_t lastDraw = 0xFFFFFFFFu;
    for (;;) {
        uint32_t t = platform::biosTicks();
        // The loop can pass many times within one tick, so lastDraw limits a tick to one drawing;
        // the colour changes every third tick, for example at 3, 6 and 9.
        if (t != lastDraw && t % 3 == 0) {
            drawCursor(x, y, cursorColour);
            cursorColour = cursorColour == colour1 ? colour2 : colour1;
            lastDraw = t;
        }
        result = pollKey();
        if (result.code != 0) {
            inputEvent.source = kEventKeyboard;
            break;
        }
        if (mouse) {
            classifyMouse();
            if (mouseEvent == kMouseLeftPress || mouseEvent == kMouseRightPress) {
                inputEvent.source = kEventMouse;
                result = KeyResult{clickValue, kKeyCharacter};
                break;
            }
        }
        platform::idle();
    }
    if (mouse) mouseHide();
    // The loop can stop while the underscore still shows in colour1.
    drawCursor(x, y, colour2);
    if (echo && result.kind == kKeyCharacter && result.code >= 32 && result.code <= 126) {
        char echoed[2] = {static_cast<char>(result.code), '\0'};
        drawText(x, y, echoed, colour1, colour2, false);
    }
    // Done after the echo, so a typed 'a' appears as typed while the caller receives 'A' (97 - 32
    // = 65).
    if (toUpper && result.kind == kKeyCharacter && result.code >= 'a' && result.code <= 'z')
        result.code -= 32;
    return result;
}

KeyResult promptAt(int x, int y, const char* text, const char* keys, int fg, int bg,
                   bool toLineEnd) {
    drawText(x, y, text, fg, bg, toLineEnd);
    platform::beep();
    int length = static_cast<int>(std::strlen(text));
    KeyResult result;
    for (;;) {
        result = waitKeyWithCursor(x + cellX(length), y, 15, bg, true, true, kKeyEnter);
        if (keys == nullptr) break;
        // strchr also finds the terminating zero, so code 0 is ruled out first. A mouse click
        // arrives as kKeyEnter and ends the prompt only when keys is null or contains it.
        if (result.kind == kKeyCharacter && result.code != 0 &&
            std::strchr(keys, static_cast<char>(result.code)) != nullptr)
            break;
    }
    char blanks[82];
    // One cell more than the text, for the cursor and the echoed key; the cap of 81 leaves room
    // for the terminator in the 82 bytes.
    int n = length + 1 < 81 ? length + 1 : 81;
    std::memset(blanks, ' ', n);
    blanks[n] = '\0';
    drawText(x, y, blanks, fg, bg, toLineEnd);
    return result;
}

KeyResult promptLine(const char* text, const char* keys, int fg, int bg) {
    KeyResult result = promptAt(cellX(0), cellY(24), text, keys, fg, bg, true);
    drawText(cellX(0), cellY(24), "", bg, bg, true);
    return result;
}

void showLineMessage(const char* text) {
    promptLine(text, nullptr, 15, 4);
}

bool askLineYesNo(const char* text) {
    return promptLine(text, "YN\033", 15, 4).code != 'Y';
}
