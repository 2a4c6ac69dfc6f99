/*
 * Implements push, toggle, repeating and two-text buttons on top of a panel. The handlers test the
 * shared mouse and input event state, and return 1 when they acted on the event or 0 when they did
 * not. Most of the work is a change of the pressed state, a redraw and a call of the button's
 * action, in an order that differs by kind. The repeating kind also keeps its timing between calls
 * in state shared by all such buttons.
 */
#include "ui/button.h"

#include "platform/clock.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"

Button::Button(int left, int top, int right, int bottom, const char* caption, int face, int textCol,
               int bevelWidth, ButtonAction buttonAction, int key, int underlineIndex, int keyKind,
               int pressedFaceColour, int pressedTextColour)
    : Panel(left, top, right, bottom, caption, face, textCol, bevelWidth),
      action(buttonAction),
      hotKey(static_cast<int16_t>(key)),
      underline(static_cast<int16_t>(underlineIndex)),
      hotKeyKind(static_cast<int16_t>(keyKind)),
      pressedFace(static_cast<int16_t>(pressedFaceColour)),
      pressedText(static_cast<int16_t>(pressedTextColour)) {}

Button::Button(const ButtonSpec& spec)
    : Button(spec.bounds.x1, spec.bounds.y1, spec.bounds.x2, spec.bounds.y2, spec.caption,
             spec.face, spec.text, spec.bevel, spec.action, spec.key, spec.underline, spec.keyKind,
             spec.pressedFace, spec.pressedText) {}

// Shows the button down and up without running its action. It blocks for the whole delay and
// leaves the button up, whatever its state was before.
void flashButton(Button& button, int milliseconds) {
    button.pressed = 1;
    button.draw();
    platform::delayMs(milliseconds);
    button.pressed = 0;
    button.draw();
}

void Button::drawUnderline() {
    if (text.length() <= 1 || underline == -1) return;
    // Character cells are 8 pixels wide, so index 2 underlines textX + 16 to textX + 23.
    const int x = textX + 8 * underline;
    const int y = textY + 8;
    // With the key disabled the line takes the face colour, which makes it invisible.
    platform::setColour(keyEnabled == 1 ? currentTextColour() : currentFace());
    platform::line(x, y, x + 7, y);
}

void Button::draw() {
    drawFace(currentFace(), currentTextColour());
    drawUnderline();
}

// A double click counts as a press too, so the second of two quick clicks is not lost.
bool Button::clicked() const {
    return mouseEnabled == 1 && (mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble) &&
           contains(mouseX, mouseY) != 0;
}

bool Button::hotKeyPressed() const {
    return keyEnabled == 1 && inputEvent.source == kEventKeyboard &&
           hotKeyKind == inputEvent.kind && hotKey == inputEvent.code;
}

// The button stays down while its action runs and is used again afterwards, so the action must not
// delete it. Mouse presses wait 200 ms first so that the change can be seen; keys skip the wait.
int Button::press(bool waitPressed) {
    pressed = 1;
    draw();
    if (waitPressed) platform::delayMs(200);
    runAction();
    pressed = 0;
    draw();
    return 1;
}

int Button::handleMouse() {
    return clicked() ? press(true) : 0;
}

int Button::handleKey() {
    return hotKeyPressed() ? press(false) : 0;
}

void highlightHotKey(Button& button, int on, int colour) {
    if (button.underline < 0 || static_cast<std::size_t>(button.underline) >= button.text.length())
        return;
    // Copies the one letter into a string of its own, because drawText takes text and not a single
    // character.
    const char letter[2] = {button.text.text()[button.underline], '\0'};
    drawText(button.textX + 8 * button.underline, button.textY, letter,
             on == 1 ? colour : button.currentTextColour(), button.currentFace(), false);
}

int ToggleButton::handleMouse() {
    if (!clicked()) return 0;
    // The state changes before the action runs, so the action can read the new one. Unlike a push
    // button, it then stays that way.
    pressed = pressed != 0 ? 0 : 1;
    draw();
    runAction();
    return 1;
}

int ToggleButton::handleKey() {
    if (!hotKeyPressed()) return 0;
    pressed = pressed != 0 ? 0 : 1;
    draw();
    runAction();
    return 1;
}

namespace {
// One start time and one flag serve all repeating buttons, as only one press can be under way with
// the mouse.
uint32_t repeatStart = 0;
bool repeating = false;
constexpr uint32_t kRepeatDelayTicks = 10;
}  // namespace

// Runs the action at once on a press, then again on each call with the button held, once the delay
// has passed. The start time is not renewed, so the delay applies only before the first repeat.
int repeatMouse(Button& button) {
    if (button.mouseEnabled != 1) return 0;
    const bool inside = button.contains(mouseX, mouseY) != 0;
    if ((mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble) && inside) {
        repeatStart = platform::biosTicks();
        repeating = true;
        if (button.pressed == 0) {
            button.pressed = 1;
            button.draw();
        }
        if (button.action != nullptr) button.action();
        return 1;
    }
    if (mouseEvent == kMouseLeftHeld && inside) {
        // A hold that did not begin with a press on a repeating button does nothing.
        if (!repeating) return 0;
        // With a start at tick 100, repeats begin at tick 110.
        if (platform::biosTicks() - repeatStart < kRepeatDelayTicks) return 0;
        if (button.pressed == 0) {
            button.pressed = 1;
            button.draw();
        }
        if (button.action != nullptr) button.action();
        return 1;
    }
    // Reached on release or when the pointer leaves. Clearing the flag means that sliding back
    // with the mouse still held does not resume; a new press is needed.
    if (button.pressed != 0) {
        button.pressed = 0;
        button.draw();
        repeating = false;
    }
    return 0;
}

// Each key event runs the action once, without the mouse's repeat delay.
int clickKey(Button& button) {
    if (!button.hotKeyPressed()) return 0;
    button.pressed = 1;
    button.draw();
    if (button.action != nullptr) button.action();
    button.pressed = 0;
    button.draw();
    return 1;
}

int RepeatButton::handleMouse() {
    return repeatMouse(*this);
}

int RepeatButton::handleKey() {
    return clickKey(*this);
}

TwoTextButton::TwoTextButton(int left, int top, int right, int bottom, const char* caption,
                             int face, int textCol, int bevelWidth, ButtonAction buttonAction,
                             int key, int underlineIndex, int keyKind, int pressedFaceColour,
                             int pressedTextColour, const char* secondText, int secondColour)
    : Button(left, top, right, bottom, caption, face, textCol, bevelWidth, buttonAction, key,
             underlineIndex, keyKind, pressedFaceColour, pressedTextColour),
      text2(secondText),
      text2Colour(static_cast<int16_t>(secondColour)) {}

TwoTextButton::TwoTextButton(const ButtonSpec& spec, const char* secondText, int secondColour)
    : Button(spec), text2(secondText), text2Colour(static_cast<int16_t>(secondColour)) {}

void TwoTextButton::draw() {
    Button::draw();
    // Lines up the ends of both texts: with 10 and 3 characters the second starts 56 pixels in.
    // The casts keep the difference signed, so a longer second text starts further left.
    const int x = textX + 8 * (static_cast<int>(text.length()) - static_cast<int>(text2.length()));
    if (transparent != 0) {
        platform::setColour(text2Colour);
        platform::outTextXY(x, textY, text2.text());
    } else {
        drawText(x, textY, text2.text(), text2Colour, currentFace(), false);
    }
}
