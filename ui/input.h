// Input events: keys from the BIOS keyboard and classified mouse actions in one global record,
// and the prompt line at the bottom of the screen.
#pragma once

#include <cstdint>

#include "core/hooks.h"

struct MouseState {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, carry = 0, flags = 0;
    int16_t present = 0;
    int16_t shown = 0;
};

// Where an event came from (InputEvent::source).
enum EventSource : int16_t {
    kEventKeyboard = 0,
    kEventMouse = 1,
};

struct InputEvent {
    int16_t source = kEventKeyboard;
    int16_t code = 0;
    int16_t kind = kKeyNone;  // a KeyKind
    MouseState mouse;
};

extern InputEvent inputEvent;

// The current event is a key: any key, one of a kind, or that one key.
inline bool isKeyEvent() {
    return inputEvent.source == kEventKeyboard;
}
inline bool isKeyEvent(int16_t kind) {
    return inputEvent.source == kEventKeyboard && inputEvent.kind == kind;
}
inline bool isKeyEvent(int16_t kind, int code) {
    return isKeyEvent(kind) && inputEvent.code == code;
}
// Puts a key into the current event, as if it had been typed.
inline void setKeyEvent(int16_t kind, int code) {
    inputEvent.source = kEventKeyboard;
    inputEvent.kind = kind;
    inputEvent.code = static_cast<int16_t>(code);
}

// Key codes used across the program.
enum KeyCode : int16_t {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kScanHome = 71,
    kScanUp = 72,
    kScanPageUp = 73,
    kScanLeft = 75,
    kScanRight = 77,
    kScanEnd = 79,
    kScanDown = 80,
    kScanPageDown = 81,
    kScanInsert = 82,
    kScanDelete = 83,
    kScanCtrlLeft = 115,
    kScanCtrlRight = 116,
    kScanCtrlEnd = 117,
    // The hot keys of the main screen.
    kScanAltQ = 0x10,
    kScanAltE = 0x12,
    kScanAltR = 0x13,
    kScanAltT = 0x14,
    kScanAltP = 0x19,
    kScanAltC = 0x2E,
    kScanAltN = 0x31,
    kScanAltM = 0x32,
    kScanF1 = 0x3B,
    kScanF2 = 0x3C,
    kScanF3 = 0x3D,
    kScanF4 = 0x3E,
    kScanF5 = 0x3F,
    kScanF6 = 0x40,
    kScanF7 = 0x41,
    kScanF10 = 0x44,
    kScanCtrlF1 = 0x5E,
    kScanCtrlF2 = 0x5F,
    kScanCtrlF3 = 0x60,
    kScanAltF10 = 0x71,
};

// Mouse classification (mouseEvent values).
enum MouseEventCode : int16_t {
    kMouseNothing = 0,
    kMouseOther = 1,
    kMouseLeftPress = 2,
    kMouseLeftRelease = 3,
    kMouseLeftHeld = 4,
    kMouseLeftDouble = 5,
    kMouseRightPress = 6,
    kMouseRightRelease = 7,
    kMouseRightHeld = 8,
    kMouseRightDouble = 9,
    kMouseBothPress = 10,
    kMouseBothRelease = 11,
    kMouseBothHeld = 12,
};

extern int16_t mouseX, mouseY, mouseButtons, mouseEvent;
extern int32_t doubleClickTicks;
extern int32_t leftPressTime, rightPressTime, leftHeldTime, rightHeldTime;

// Keyboard.
KeyResult pollKey();
void flushKeys();
bool discardKeys();
uint8_t shiftState();

// Mouse driver calls (they store the registers in inputEvent.mouse).
void mouseReset();
void mouseShow();
void mouseHide();
int16_t mouseStatus();
void mouseSetPosition(int x, int y);
void mouseSetRangeX(int min, int max);
void mouseSetRangeY(int min, int max);
void classifyMouse();
bool mousePresent();

// Events.
void waitEvent();
bool pollMouseClick();

// Prompts.
// Keys typed before the call are dropped, except while an editor reads the keys of one entry
// (keepTypedAhead), where a fast typist's keys must all arrive.
KeyResult waitKeyWithCursor(int x, int y, int colour1, int colour2, bool echo, bool toUpper,
                            int16_t clickValue, bool keepTypedAhead = false);
KeyResult promptAt(int x, int y, const char* text, const char* keys, int fg, int bg,
                   bool toLineEnd);
KeyResult promptLine(const char* text, const char* keys, int fg, int bg);
void showLineMessage(const char* text);
bool askLineYesNo(const char* text);  // true when the answer is not Y
