/*
 * Builds modal boxes on one shared path: runBox sizes the box from its text, places the buttons,
 * opens a DialogScope, draws, and waits until a button takes an event. The answer is that button's
 * index in the caller's array, or -1, and the question functions turn it into their result, so the
 * order of the buttons decides what callers get. promptBox does its own layout and leaves the wait
 * to promptAt.
 */
#include "ui/message_box.h"

#include <cstring>

#include "platform/surface.h"
#include "ui/button.h"
#include "ui/colours.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

constexpr int kBoxText = colour::kWhite;
constexpr int kBoxFace = colour::kLightRed;

void repaintScore() {
    dialogHooks.redrawScore();
}

int widestLine(const char* const* lines, int lineCount) {
    int widest = 0;
    for (int i = 0; i < lineCount; ++i) {
        const int n = static_cast<int>(std::strlen(lines[i]));
        if (n > widest) widest = n;
    }
    return widest;
}

// Waits until one of the buttons takes an event (its index) or, with escapeEnds, until the
// event is the Escape key (-1).
int waitForButton(Button* const* buttons, int count, bool escapeEnds) {
    for (;;) {
        waitEvent();
        // Buttons are asked in array order and the first taker wins. The Escape test comes after
        // them, so a button that takes Escape as its hot key answers with its own index instead of
        // -1.
        for (int i = 0; i < count; ++i)
            if (dispatch(*buttons[i]) != 0) return i;
        if (escapeEnds && isKeyEvent(kKeyCharacter, kKeyEscape)) return -1;
    }
}

// The common box: layout, saved background, frame, buttons, the wait, the restore.
int runBox(const char* const* lines, int lineCount, Button* const* buttons, int count,
           bool escapeEnds, void (*repaint)(), bool statusFallback) {
    const BoxLayout box = layoutBox(widestLine(lines, lineCount), lineCount, count);
    for (int i = 0; i < count; ++i)
        buttons[i]->setRect(box.buttonX[i], box.buttonTop, box.buttonX[i] + 60, box.buttonBottom);
    // The scope lives to the end of the function and the return value is computed before it is
    // destroyed, so the box stays open through the whole wait.
    DialogScope scope({.x1 = box.x1,
                       .y1 = box.y1,
                       .x2 = box.x2,
                       .y2 = box.y2,
                       .repaint = repaint,
                       .retryAfterRelease = statusFallback});
    // On this path no frame or button is drawn and nothing waits. Only the first line reaches the
    // status line, and the result is -1, the same as for Escape.
    if (statusFallback && !scope.savedScreen()) {
        scope.closeUndrawn();
        programHooks.statusMessage(lines[0]);
        return -1;
    }
    drawBoxFrame(box.x1, box.y1, box.x2, box.y2, lines, lineCount, kBoxText, kBoxFace);
    for (int i = 0; i < count; ++i) buttons[i]->draw();
    return waitForButton(buttons, count, escapeEnds);
}

PushButton boxOk() {
    return PushButton({.caption = "OK",
                       .face = colour::kGreen,
                       .text = colour::kWhite,
                       .key = kKeyEnter,
                       .pressedFace = colour::kLightGreen});
}
PushButton boxCancel() {
    return PushButton({.caption = "Cancel",
                       .face = colour::kRed,
                       .text = colour::kWhite,
                       .key = kKeyEscape,
                       .pressedFace = colour::kLightRed});
}

}  // namespace

void showMessage(const char* text) {
    PushButton ok = boxOk();
    Button* buttons[] = {&ok};
    runBox(&text, 1, buttons, 1, true, nullptr, true);
}

void showLines(const char* const* lines, int lineCount) {
    // Without lines no box opens and the call returns at once.
    if (lineCount <= 0) return;
    PushButton ok = boxOk();
    Button* buttons[] = {&ok};
    runBox(lines, lineCount, buttons, 1, true, redrawMainScreen, false);
}

int16_t askOkCancel(const char* text) {
    PushButton ok = boxOk();
    PushButton cancel = boxCancel();
    Button* buttons[] = {&ok, &cancel};
    return runBox(&text, 1, buttons, 2, false, repaintScore, false) == 0 ? 0 : 1;
}

int16_t askYesNoCancel(const char* text) {
    PushButton yes({.caption = "Yes",
                    .face = colour::kCyan,
                    .text = colour::kWhite,
                    .key = 'Y',
                    .underline = 0,
                    .pressedFace = colour::kLightCyan});
    PushButton no({.caption = "No",
                   .face = colour::kCyan,
                   .text = colour::kWhite,
                   .key = 'N',
                   .underline = 0,
                   .pressedFace = colour::kLightCyan});
    PushButton cancel = boxCancel();
    // Yes, No and Cancel stand at 0, 1 and 2, the values the caller receives. Escape is the key of
    // Cancel, so it gives 2 as well.
    Button* buttons[] = {&yes, &no, &cancel};
    const int chosen = runBox(&text, 1, buttons, 3, false, repaintScore, false);
    return static_cast<int16_t>(chosen < 0 ? 2 : chosen);
}

void promptBox(KeyResult& result, const char* text, const char* keys) {
    // Ten characters give (10 + 1) * 8 + 20 = 108 pixels: the text starts at x + 10, which leaves
    // one character cell and ten pixels at its right.
    const int w = (static_cast<int>(std::strlen(text)) + 1) * 8 + 20;
    const int h = kCaptionHeight + 20;
    const int x = (screen.maxX - w) / 2 + 20;
    DialogScope scope(
        {.x1 = x, .y1 = 140, .x2 = x + w, .y2 = 140 + h, .repaint = redrawAfterPrompt});
    platform::setColour(colour::kBlack);
    platform::rectangle(x, 140, x + w, 140 + h);
    Panel face(x + 1, 141, x + w - 1, 140 + h - 1, "", kBoxFace, kBoxText, 1);
    face.draw();
    result = promptAt(x + 10, 150, text, keys, kBoxText, kBoxFace, false);
}
