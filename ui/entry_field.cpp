/*
 * Draws a labelled entry field and runs its editing. A press or the hot key reaches runEditor(),
 * which shows the label pressed, calls the virtual edit() and redraws the field. The position of
 * the value is derived from the bounds, the label width and the insets, so placeValue() has to run
 * again after a change to one of them.
 */
#include "ui/entry_field.h"

#include <algorithm>
#include <string>

#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"

TextField::TextField(int left, int top, int right, int bottom, const char* label, int labelFace,
                     int labelText, int key, int underlineIndex, int keyKind, int labelPressedText,
                     const char* initialValue, int maxLen, int valueBack, int valueCol)
    : Button(left, top, right, bottom, label, labelFace, labelText, 0, nullptr, key, underlineIndex,
             keyKind, labelFace, labelPressedText),
      value(initialValue),
      maxLength(static_cast<int16_t>(maxLen)),
      valueBackground(static_cast<int16_t>(valueBack)),
      valueColour(static_cast<int16_t>(valueCol)) {
    placeValue();
}

TextField::TextField(const FieldSpec& spec)
    : TextField(spec.bounds.x1, spec.bounds.y1, spec.bounds.x2, spec.bounds.y2, spec.label,
                spec.labelFace, spec.labelText, spec.key, spec.underline, spec.keyKind,
                spec.labelPressedText, spec.value, spec.maxLength, spec.valueBackground,
                spec.valueColour) {}

void TextField::placeValue() {
    // For a label of 5 characters (40 pixels), x1 166 and inset 10 this gives 40 + 166 + 10 + 8 +
    // 1 = 225.
    valueX = static_cast<int16_t>(labelWidth() + x1 + insetX + 8 + 1);
    valueY = static_cast<int16_t>((y2 - y1 - kCaptionHeight) / 2 + y1 + 1);
}

void TextField::setRect(int left, int top, int right, int bottom) {
    Button::setRect(left, top, right, bottom);
    placeValue();
}

void TextField::setInsets(int ix, int iy) {
    insetX = static_cast<int16_t>(ix);
    insetY = static_cast<int16_t>(iy);
    placeValue();
}

void TextField::setHint(int x, int y, const char* hintText, int colour, int background) {
    hintX = static_cast<int16_t>(x);
    hintY = static_cast<int16_t>(y);
    hint = hintText;
    hintColour = static_cast<int16_t>(colour);
    hintBackground = static_cast<int16_t>(background);
    hintPlaced = true;
}

void TextField::drawLabel() {
    // A temporary button covers just the label's part of the field and borrows its state, so only
    // the label looks pressed during editing.
    Button label(x1, y1, x1 + labelWidth(), y2, text.text(), faceColour, textColour, 0, nullptr,
                 hotKey, underline, hotKeyKind, pressedFace, pressedText);
    label.pressed = pressed;
    label.keyEnabled = keyEnabled;
    label.draw();
}

void TextField::drawValue() {
    std::string shown = value.text();
    // Only the shown copy is cut; value keeps its full text. A negative maxLength means no cut.
    if (static_cast<int>(shown.size()) > maxLength && maxLength >= 0)
        shown.resize(static_cast<std::size_t>(maxLength));
    drawText(valueX, valueY, shown.c_str(), valueColour, valueBackground, false);
}

void TextField::drawValueOver(int oldLength) {
    drawValue();
    const int shown = std::min(static_cast<int>(value.length()), static_cast<int>(maxLength));
    // Both lengths are capped because nothing past maxLength was ever drawn. Going from "100" to
    // "99" blanks one cell at valueX + 16.
    const int old = std::min(oldLength, static_cast<int>(maxLength));
    if (old > shown) {
        const std::string blanks(static_cast<std::size_t>(old - shown), ' ');
        drawText(valueX + 8 * shown, valueY, blanks.c_str(), valueColour, valueBackground, false);
    }
}

void TextField::draw() {
    drawLabel();
    // Box, background and value are painted in this order because each lies on top of the one
    // before.
    Panel box(x1 + labelWidth() + 1, y1, x2, y2, "", faceColour, faceColour, 1);
    box.pressed = 1;
    box.draw();
    platform::setFillStyle(platform::SOLID_FILL, valueBackground);
    platform::bar(x1 + labelWidth() + insetX + 1, y1 + insetY, x2 - insetX, y2 - insetY);
    drawValue();
}

int TextField::inEditArea(int x, int y) const {
    // The same rectangle that draw() fills with the value background; the two must change
    // together.
    return x >= x1 + labelWidth() + insetX + 1 && x <= x2 - insetX && y >= y1 + insetY &&
                   y <= y2 - insetY
               ? 1
               : 0;
}

void TextField::showHint() {
    if (hintPlaced && hint.length() > 0)
        drawText(hintX, hintY, hint.text(), hintColour, hintBackground, false);
}

void TextField::eraseHint() {
    if (!hintPlaced || hint.length() == 0) return;
    // The blanks match the hint's current length, so the hint must not change between showHint()
    // and eraseHint().
    const std::string blanks(hint.length(), ' ');
    drawText(hintX, hintY, blanks.c_str(), hintColour, hintBackground, false);
}

int TextField::runEditor() {
    pressed = 1;
    drawLabel();
    lastResult = edit();
    // Released before draw(), or the label would be redrawn as pressed. The 1 returned says that
    // the event was used, even if editing was cancelled; the outcome is in lastResult.
    pressed = 0;
    draw();
    return 1;
}

int TextField::handleMouse() {
    // The reset makes 0 ambiguous: it stands for an accepted edit only when the method returns 1.
    lastResult = 0;
    if (mouseEnabled == 1 && (mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble) &&
        contains(mouseX, mouseY) != 0)
        return runEditor();
    return 0;
}

int TextField::handleKey() {
    lastResult = 0;
    return hotKeyPressed() ? runEditor() : 0;
}

int16_t TextField::edit() {
    showHint();
    std::string cut = value.text();
    if (static_cast<int>(cut.size()) > maxLength && maxLength >= 0)
        cut.resize(static_cast<std::size_t>(maxLength));
    TextString copy(cut.c_str());
    const int16_t result = editText("", copy, maxLength, valueColour, valueColour, valueBackground,
                                    false, valueX, valueY, false, editKeys());
    // Enter stores the cut text even if nothing was typed: "ABCDEF" with maxLength 4 becomes
    // "ABCD". A maxLength outside 1 to 80 makes editText() return 1 at once, so value stays.
    if (result == 0) value = copy;
    eraseHint();
    return result;
}
