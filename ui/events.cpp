/*
 * Blocks until a key or mouse action arrives and records it in inputEvent, with a waiting key
 * taken before the mouse.
 */
#include "platform/clock.h"
#include "ui/input.h"

void waitEvent() {
    if (mousePresent()) mouseShow();
    for (;;) {
        KeyResult key = pollKey();
        if (key.code != 0) {
            inputEvent.source = kEventKeyboard;
            // Scan codes stay as they are: kScanCtrlLeft is 115, the same number as 's'.
            if (key.kind == kKeyCharacter && key.code >= 'a' && key.code <= 'z') key.code -= 32;
            inputEvent.code = key.code;
            inputEvent.kind = key.kind;
            break;
        }
        if (mousePresent()) {
            classifyMouse();
            if (mouseEvent != kMouseNothing) {
                inputEvent.source = kEventMouse;
                break;
            }
        }
        platform::idle();
    }
    if (mousePresent()) mouseHide();
}
