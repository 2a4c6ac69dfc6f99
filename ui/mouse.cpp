/*
 * Wraps the mouse driver's calls and turns successive polls of the buttons into press, double
 * click, held and release events. classifyMouse compares a fresh mouseStatus with the position and
 * buttons left in the globals by the previous poll, so a separate mouseStatus call in between
 * hides a move from it. mouseReset has to run first, because pollMouseClick does nothing until
 * present is set.
 */
#include "platform/mouse.h"
#include "platform/clock.h"
#include "ui/input.h"

InputEvent inputEvent;

int16_t mouseX = 0, mouseY = 0, mouseButtons = 0, mouseEvent = 0;
int32_t doubleClickTicks = 6;
// Far in the past, so that the first press after start is never taken for a double click.
int32_t leftPressTime = -0x40000000, rightPressTime = -0x40000000;
int32_t leftHeldTime = 0, rightHeldTime = 0;

namespace {

// Each call overwrites the registers kept in inputEvent.mouse, so a result must be read before the
// next call. The present and shown fields are left alone.
void callDriver(int16_t function, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
    platform::MouseRegisters regs{function, bx, cx, dx, 0, 0, 0, 0};
    platform::mouseInterrupt(regs);
    MouseState& m = inputEvent.mouse;
    m.ax = regs.ax;
    m.bx = regs.bx;
    m.cx = regs.cx;
    m.dx = regs.dx;
    m.si = regs.si;
    m.di = regs.di;
    m.carry = regs.carry;
    m.flags = regs.flags;
}

int32_t ticks() {
    return static_cast<int32_t>(platform::biosTicks());
}

}  // namespace

bool mousePresent() {
    return inputEvent.mouse.present != 0;
}

void mouseReset() {
    callDriver(0);
    inputEvent.mouse.present = inputEvent.mouse.ax;
    inputEvent.mouse.shown = 0;
}

void mouseShow() {
    if (inputEvent.mouse.shown) return;
    callDriver(1);
    inputEvent.mouse.shown = 1;
}

void mouseHide() {
    // The driver counts hides, and two of them would need two shows; the shown flag keeps the
    // calls paired.
    if (!inputEvent.mouse.shown) return;
    callDriver(2);
    inputEvent.mouse.shown = 0;
}

int16_t mouseStatus() {
    callDriver(3);
    mouseX = inputEvent.mouse.cx;
    mouseY = inputEvent.mouse.dx;
    return inputEvent.mouse.bx;
}

void mouseSetPosition(int x, int y) {
    callDriver(4, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
}
void mouseSetRangeX(int min, int max) {
    callDriver(7, 0, static_cast<int16_t>(min), static_cast<int16_t>(max));
}
void mouseSetRangeY(int min, int max) {
    callDriver(8, 0, static_cast<int16_t>(min), static_cast<int16_t>(max));
}

void classifyMouse() {
    int16_t oldX = mouseX, oldY = mouseY, oldButtons = mouseButtons;
    mouseButtons = mouseStatus();
    if (mouseButtons == 0 && oldButtons == 0) {
        mouseEvent = kMouseNothing;
        return;
    }
    mouseEvent = kMouseOther;
    if (mouseButtons != 0) {
        int32_t t = ticks();
        if (mouseButtons == oldButtons) {
            mouseEvent = kMouseNothing;
            if (mouseX != oldX || mouseY != oldY) {
                mouseEvent = mouseButtons == 1   ? kMouseLeftHeld
                             : mouseButtons == 2 ? kMouseRightHeld
                             : mouseButtons == 3 ? kMouseBothHeld
                                                 : kMouseNothing;
            } else if (mouseButtons == 1 && t - leftHeldTime >= 2) {
                // A button held still repeats every two ticks: pressed at tick 100, it reports at
                // 102 and 104. Reports caused by a move leave this timer as it is.
                mouseEvent = kMouseLeftHeld;
                leftHeldTime = t;
            } else if (mouseButtons == 2 && t - rightHeldTime >= 2) {
                mouseEvent = kMouseRightHeld;
                rightHeldTime = t;
            }
        } else if (mouseButtons == 1) {
            int32_t gap = t - leftPressTime;
            // With the limit at 6, a gap of 6 ticks is a double click and 7 is a new press. A
            // negative gap, as when the tick count starts over, is a plain press.
            mouseEvent = gap >= 0 && gap <= doubleClickTicks ? kMouseLeftDouble : kMouseLeftPress;
            leftPressTime = leftHeldTime = t;
        } else if (mouseButtons == 2) {
            int32_t gap = t - rightPressTime;
            mouseEvent = gap >= 0 && gap <= doubleClickTicks ? kMouseRightDouble : kMouseRightPress;
            rightPressTime = rightHeldTime = t;
        } else if (mouseButtons == 3) {
            mouseEvent = kMouseBothPress;
        }
    } else {
        // The new state is zero here, so the release is named after the buttons that were down at
        // the previous poll.
        mouseEvent = oldButtons == 1   ? kMouseLeftRelease
                     : oldButtons == 2 ? kMouseRightRelease
                     : oldButtons == 3 ? kMouseBothRelease
                                       : kMouseOther;
    }
}

bool pollMouseClick() {
    if (!mousePresent()) return false;
    classifyMouse();
    // Held and release events mark the source too, though the function returns true only for
    // single-button presses and double clicks.
    if (mouseEvent != kMouseNothing) inputEvent.source = kEventMouse;
    return mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble ||
           mouseEvent == kMouseRightPress || mouseEvent == kMouseRightDouble;
}
