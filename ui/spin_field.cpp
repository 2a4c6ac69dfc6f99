/*
 * Edits a whole number between minimum and maximum, either typed or stepped with plus and minus
 * buttons. The number is kept as text in value: number parses it and setNumber formats it, and
 * since neither checks the range, handleMouse and edit do. The buttons lie to the right of the
 * field's own rectangle and are placed from it, so placeSpinButtons has to run after the rectangle
 * changes.
 */
#include <cstdio>
#include <cstdlib>

#include "core/hooks.h"
#include "ui/entry_field.h"
#include "ui/graphics.h"

SpinField::SpinField(int left, int top, int right, int bottom, const char* label, int labelFace,
                     int labelText, int key, int underlineIndex, int keyKind, int labelPressedText,
                     const char* initialValue, int maxLen, int valueBack, int valueCol, int low,
                     int high, int negativeAllowed)
    : TextField(left, top, right, bottom, label, labelFace, labelText, key, underlineIndex, keyKind,
                labelPressedText, initialValue, maxLen, valueBack, valueCol),
      minimum(static_cast<int16_t>(low)),
      maximum(static_cast<int16_t>(high)),
      allowNegative(static_cast<int16_t>(negativeAllowed)),
      plus(0, 0, 0, 0, "+", labelFace, labelText, 1, nullptr, 0, -1, 1, labelFace,
           labelPressedText),
      minus(0, 0, 0, 0, "-", labelFace, labelText, 1, nullptr, 0, -1, 1, labelFace,
            labelPressedText) {
    placeSpinButtons();
}

SpinField::SpinField(const FieldSpec& spec, int low, int high, bool negativeAllowed)
    : SpinField(spec.bounds.x1, spec.bounds.y1, spec.bounds.x2, spec.bounds.y2, spec.label,
                spec.labelFace, spec.labelText, spec.key, spec.underline, spec.keyKind,
                spec.labelPressedText, spec.value, spec.maxLength, spec.valueBackground,
                spec.valueColour, low, high, negativeAllowed ? 1 : 0) {}

int SpinField::spinRight() const {
    // The box is half the field's height wide, corrected by the aspect: height 20 and aspect 0.5
    // give 10 / 0.5 = 20, so its right edge is x2 + 21.
    const int h = (y2 - y1) / 2;
    return x2 + 1 + static_cast<int>(h / screen.aspect + 0.5f);
}

void SpinField::placeSpinButtons() {
    const int h = (y2 - y1) / 2;
    const int r = spinRight();
    // A one-pixel margin stays free for the bevel of spinBox. With y1 = 100 and y2 = 120, plus
    // takes 101 to 110 and minus 111 to 119.
    plus.setRect(x2 + 2, y1 + 1, r - 1, y1 + h);
    minus.setRect(x2 + 2, y1 + h + 1, r - 1, y2 - 1);
}

void SpinField::setRect(int left, int top, int right, int bottom) {
    TextField::setRect(left, top, right, bottom);
    placeSpinButtons();
}

void SpinField::draw() {
    TextField::draw();
    Panel spinBox(x2 + 1, y1, spinRight(), y2, "", faceColour, faceColour, 1);
    spinBox.pressed = 1;
    // Drawn before the buttons because it fills the area they lie in.
    spinBox.draw();
    plus.draw();
    minus.draw();
}

int32_t SpinField::number() const {
    // Text that does not begin with a number, empty text included, counts as 0.
    return static_cast<int32_t>(std::atol(value.text()));
}

void SpinField::setNumber(int32_t n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(n));
    value = digits;
}

int SpinField::handleMouse() {
    if (plus.handleMouse() != 0) {
        if (number() < maximum) {
            const int len = static_cast<int>(value.length());
            setNumber(number() + 1);
            drawValueOver(len);
        }
        // A click at the limit changes nothing but is still consumed.
        return 1;
    }
    if (minus.handleMouse() != 0) {
        if (number() > minimum) {
            // Taken before the change, because the new text can be shorter than the one on the
            // screen: 10 to 9 goes from two characters to one.
            const int len = static_cast<int>(value.length());
            setNumber(number() - 1);
            drawValueOver(len);
        }
        return 1;
    }
    return TextField::handleMouse();
}

int16_t SpinField::edit() {
    char range[64];
    std::snprintf(range, sizeof range, "Acceptable range: %d - %d", minimum, maximum);
    // Replaces whatever hint the field had before.
    hint = range;
    showHint();
    const int32_t old = number();
    int32_t n = old;
    int16_t result;
    for (;;) {
        result = editInteger("", n, maxLength, valueColour, valueColour, valueBackground,
                             allowNegative != 0, valueX, valueY, false, editKeys());
        // A nonzero result leaves at once and value stays untouched; only a result of 0 is held to
        // the range and stored. After a number outside it, editing starts again from old.
        if (result != 0 || (n >= minimum && n <= maximum)) break;
        programHooks.showMessage(hint.text());
        n = old;
    }
    if (result == 0) setNumber(n);
    eraseHint();
    return result;
}
