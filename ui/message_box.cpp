#include "ui/message_box.h"

#include <cstring>

#include "platform/far_heap.h"
#include "platform/surface.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

constexpr int kBoxText = 15;
constexpr int kBoxFace = 12;
constexpr unsigned kTooLarge = 0xFFFF;

// The screen under a box and the viewport that was in force.
class SavedBackground {
  public:
    // Captures (x1, y1)-(x2, y2) when image memory can be had; retry asks releaseMemory and
    // tries once more after it freed something. Switches to the full-screen viewport.
    bool capture(int x1, int y1, int x2, int y2, bool retry) {
        left_ = x1;
        top_ = y1;
        const unsigned size = platform::imageSize(x1, y1, x2, y2);
        if (size != kTooLarge && size != 0) {
            image_ = platform::farMalloc(size);
            if (image_ == nullptr && retry && programHooks.releaseMemory() != 0)
                image_ = platform::farMalloc(size);
        }
        viewport_ = platform::getViewport();
        platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
        if (image_ != nullptr) platform::getImage(x1, y1, x2, y2, image_);
        return image_ != nullptr;
    }
    // Puts the image back (or runs the repaint) and restores the viewport.
    void restore(void (*repaint)()) {
        if (image_ != nullptr) {
            platform::putImage(left_, top_, image_, platform::COPY_PUT);
            platform::farFree(image_);
            image_ = nullptr;
        } else if (repaint != nullptr) {
            repaint();
        }
        platform::setViewport(viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2,
                              viewport_.clip);
    }

  private:
    void* image_ = nullptr;
    int left_ = 0, top_ = 0;
    platform::Viewport viewport_{};
};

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
// event is the Escape key (-1). The caller's input event survives.
int waitForButton(Button* const* buttons, int count, bool escapeEnds) {
    const InputEvent saved = inputEvent;
    int chosen = -1;
    for (;;) {
        waitEvent();
        for (int i = 0; i < count && chosen < 0; ++i)
            if (dispatch(*buttons[i]) != 0) chosen = i;
        if (chosen >= 0) break;
        if (escapeEnds && isKeyEvent(kKeyCharacter, kKeyEscape)) break;
    }
    inputEvent = saved;
    return chosen;
}

// The common box: layout, saved background, frame, buttons, the wait, the restore.
int runBox(const char* const* lines, int lineCount, Button* const* buttons, int count,
           bool escapeEnds, void (*repaint)(), bool statusFallback) {
    const BoxLayout box = layoutBox(widestLine(lines, lineCount), lineCount, count);
    for (int i = 0; i < count; ++i)
        buttons[i]->setRect(box.buttonX[i], box.buttonTop, box.buttonX[i] + 60, box.buttonBottom);
    SavedBackground background;
    if (!background.capture(box.x1, box.y1, box.x2, box.y2, statusFallback) && statusFallback) {
        background.restore(nullptr);
        programHooks.statusMessage(lines[0]);
        return -1;
    }
    drawBoxFrame(box.x1, box.y1, box.x2, box.y2, lines, lineCount, kBoxText, kBoxFace);
    for (int i = 0; i < count; ++i) buttons[i]->draw();
    const int chosen = waitForButton(buttons, count, escapeEnds);
    background.restore(repaint);
    return chosen;
}

PushButton boxOk() {
    return PushButton(0, 0, 0, 0, "OK", 2, 15, 1, nullptr, kKeyEnter, -1, 1, 10, 15);
}
PushButton boxCancel() {
    return PushButton(0, 0, 0, 0, "Cancel", 4, 15, 1, nullptr, kKeyEscape, -1, 1, 12, 15);
}

}  // namespace

void showMessage(const char* text) {
    PushButton ok = boxOk();
    Button* buttons[] = {&ok};
    runBox(&text, 1, buttons, 1, true, nullptr, true);
}

void showLines(const char* const* lines, int lineCount) {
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
    PushButton yes(0, 0, 0, 0, "Yes", 3, 15, 1, nullptr, 'Y', 0, 1, 11, 15);
    PushButton no(0, 0, 0, 0, "No", 3, 15, 1, nullptr, 'N', 0, 1, 11, 15);
    PushButton cancel = boxCancel();
    Button* buttons[] = {&yes, &no, &cancel};
    const int chosen = runBox(&text, 1, buttons, 3, false, repaintScore, false);
    return static_cast<int16_t>(chosen < 0 ? 2 : chosen);
}

void promptBox(KeyResult& result, const char* text, const char* keys) {
    const int w = (static_cast<int>(std::strlen(text)) + 1) * 8 + 20;
    const int h = kCaptionHeight + 20;
    const int x = (screen.maxX - w) / 2 + 20;
    SavedBackground background;
    background.capture(x, 140, x + w, 140 + h, false);
    platform::setColour(0);
    platform::rectangle(x, 140, x + w, 140 + h);
    Panel face(x + 1, 141, x + w - 1, 140 + h - 1, "", kBoxFace, kBoxText, 1);
    face.draw();
    const InputEvent saved = inputEvent;
    result = promptAt(x + 10, 150, text, keys, kBoxText, kBoxFace, false);
    inputEvent = saved;
    background.restore(redrawAfterPrompt);
}
