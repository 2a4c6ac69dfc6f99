/*
 * Lays out and draws the frames that modal boxes and larger dialogs share, and holds the button
 * prototypes and repaint hooks they use. A box takes its geometry from layoutBox() and its face
 * and text from drawBoxFrame(). A larger dialog calls dialogFrame(), which moves the shared
 * prototypes into place, so buildDialogButtons() has to run before it.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/bios.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "ui/input.h"

PushButton okButton;
PushButton cancelButton;
PushButton helpButton;
int16_t helpContext = 0;

namespace {
void nothing() {}
// Returning the block untouched leaves its ownership with the calling dialog, which still restores
// and frees it.
void* keepScreen(void* savedScreen, uint16_t) {
    return savedScreen;
}
}  // namespace

// Every hook starts with a callable default, so the wrappers below call through without a null
// check.
DialogHooks dialogHooks = {nothing, nothing, nothing, keepScreen};

void redrawMainScreen() {
    dialogHooks.redrawMainScreen();
}

void redrawAfterPrompt() {
    dialogHooks.redrawAfterPrompt();
}

void buildDialogButtons() {
    okButton = PushButton({.caption = "OK",
                           .face = colour::kGreen,
                           .text = colour::kWhite,
                           .key = kKeyEnter,
                           .pressedFace = colour::kLightGreen});
    cancelButton = PushButton({.caption = "Cancel",
                               .face = colour::kRed,
                               .text = colour::kWhite,
                               .key = kKeyEscape,
                               .pressedFace = colour::kLightRed});
    helpButton =
        PushButton({.caption = "Help", .key = 'H', .underline = 0, .pressedText = colour::kBlack});
}

// With maxX 639, 30 characters, 2 lines and 2 buttons, w is 260 and the box spans x 209 to 469 and
// y 140 to 202. The buttons take y 177 to 197 and start at x 274 and 344.
BoxLayout layoutBox(int widestChars, int lineCount, int buttonCount) {
    BoxLayout box{};
    const int w = std::max(8 * widestChars, 200) + 20;
    box.width = static_cast<int16_t>(w);
    box.x1 = static_cast<int16_t>((screen.maxX - w) / 2 + 20);
    box.x2 = static_cast<int16_t>(box.x1 + w);
    box.y1 = 140;
    box.y2 = static_cast<int16_t>(180 + 11 * lineCount);
    box.buttonTop = static_cast<int16_t>(box.y1 + 11 * lineCount + 15);
    box.buttonBottom = static_cast<int16_t>(box.y1 + 11 * lineCount + 35);
    const int count = std::clamp(buttonCount, 0, 3);
    // Buttons are 60 wide with a gap of 10, so a row measures 70 * count - 10; the entries past
    // count are filled too but lie outside the centred row.
    const int first = box.x1 + (w - (70 * count - 10)) / 2;
    for (int i = 0; i < 3; ++i) box.buttonX[i] = static_cast<int16_t>(first + 70 * i);
    return box;
}

void drawBoxFrame(int x1, int y1, int x2, int y2, const char* const* lines, int lineCount,
                  int textColour, int faceColour) {
    platform::setColour(0);
    platform::rectangle(x1, y1, x2, y2);
    Panel face(x1 + 1, y1 + 1, x2 - 1, y2 - 1, "", faceColour, textColour, 1);
    face.draw();
    platform::beep();
    int widest = 0;
    for (int i = 0; i < lineCount; ++i) widest = std::max(widest, captionWidth(lines[i]));
    // One left edge from the widest line serves the whole block, so shorter lines are left-aligned
    // with it.
    const int left = x1 + (x2 - x1 - widest) / 2;
    for (int i = 0; i < lineCount; ++i)
        drawText(left, y1 + 10 + 11 * i, lines[i], textColour, faceColour, false);
}

void dialogFrame(int x1, int y1, int x2, int y2, const char* title, bool withOk, bool withCancel,
                 bool withHelp) {
    Panel outer(x1, y1, x2, y2, "", 7, 0, 1);
    outer.draw();
    Panel inset(x1 + 5, y1 + 5, x2 - 5, y2 - 5, "", 7, 0, 1);
    inset.pressed = 1;
    inset.draw();
    Panel titleBar(x1 + 6, y1 + 6, x2 - 6, y1 + 26, title, 7, 0, 1);
    titleBar.draw();
    Panel body(x1 + 6, y1 + 27, x2 - 6, y2 - 6, "", 7, 0, 1);
    body.draw();
    PushButton* wanted[3] = {withOk ? &okButton : nullptr, withCancel ? &cancelButton : nullptr,
                             withHelp ? &helpButton : nullptr};
    const int n = (withOk ? 1 : 0) + (withCancel ? 1 : 0) + (withHelp ? 1 : 0);
    // The row is sized by the number of wanted buttons, so its last one ends 15 pixels inside x2.
    // With three buttons and x2 at 484 they start at 269, 339 and 409.
    int x = x2 - (70 * n + 5);
    for (PushButton* b : wanted) {
        if (b == nullptr) continue;
        // This moves the shared button itself, so a prototype answers for the dialog that was
        // framed last.
        b->setRect(x, y2 - 30, x + 60, y2 - 10);
        b->draw();
        x += 70;
    }
}
