/*
 * Lets the user pick one string from a fixed list by stepping through it with keys or clicks. The
 * text field base draws and holds the value, while the index and the shown string change together
 * in setChoice(). edit() turns events into a next index and redraws after each step.
 */
#include "ui/entry_field.h"
#include "ui/input.h"

ChoiceField::ChoiceField(int left, int top, int right, int bottom, const char* label, int labelFace,
                         int labelText, int key, int underlineIndex, int keyKind,
                         int labelPressedText, int maxLen, int valueBack, int valueCol,
                         const char* const* choiceTexts, int count, int initialChoice)
    : TextField(left, top, right, bottom, label, labelFace, labelText, key, underlineIndex, keyKind,
                labelPressedText, "", maxLen, valueBack, valueCol),
      choices(choiceTexts),
      choiceCount(static_cast<int16_t>(count)),
      choice(0) {
    // The base starts with an empty value, so this call puts the first choice text in; with an
    // empty list the value stays empty.
    setChoice(initialChoice);
}

ChoiceField::ChoiceField(const FieldSpec& spec, const char* const* choiceTexts, int count,
                         int initialChoice)
    : ChoiceField(spec.bounds.x1, spec.bounds.y1, spec.bounds.x2, spec.bounds.y2, spec.label,
                  spec.labelFace, spec.labelText, spec.key, spec.underline, spec.keyKind,
                  spec.labelPressedText, spec.maxLength, spec.valueBackground, spec.valueColour,
                  choiceTexts, count, initialChoice) {}

void ChoiceField::setChoice(int index) {
    if (choiceCount <= 0 || choices == nullptr) return;
    // An index outside the list falls back to the first entry: with 3 choices, both -1 and 3
    // select 0.
    if (index < 0 || index >= choiceCount) index = 0;
    choice = static_cast<int16_t>(index);
    value = choices[choice];
}

// Steps wrap at both ends: with 3 choices, Space on index 2 goes to 0 and Down on index 0 goes to
// 2. Returns 1 after Escape, otherwise 0.
int16_t ChoiceField::edit() {
    showHint();
    const int16_t start = choice;
    bool cancelled = false;
    for (;;) {
        waitEvent();
        int next = -1;
        if (isKeyEvent()) {
            if (isKeyEvent(kKeyCharacter, kKeyEnter)) break;
            if (isKeyEvent(kKeyCharacter, kKeyEscape)) {
                cancelled = true;
                // Escape goes through the same redraw as a step, so the starting choice is visible
                // again before the loop ends.
                next = start;
            } else if (isKeyEvent(kKeyCharacter, kKeySpace) || isKeyEvent(kKeyExtended, kScanUp)) {
                next = choice + 1 < choiceCount ? choice + 1 : 0;
            } else if (isKeyEvent(kKeyExtended, kScanDown)) {
                next = choice > 0 ? choice - 1 : choiceCount - 1;
            }
        } else {
            if (inEditArea(mouseX, mouseY) == 0) break;
            if (mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble)
                next = choice + 1 < choiceCount ? choice + 1 : 0;
        }
        if (next >= 0 && choiceCount > 0) {
            // Taken before setChoice() replaces the value, since a shorter new text must also
            // cover the old one.
            const int oldLength = static_cast<int>(value.length());
            setChoice(next);
            drawValueOver(oldLength);
        }
        if (cancelled) break;
    }
    eraseHint();
    return cancelled ? 1 : 0;
}
