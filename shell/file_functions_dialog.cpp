#include <cstdint>

#include "platform/clock.h"
#include "platform/far_heap.h"
#include "platform/surface.h"
#include "shell/file_commands.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

constexpr int kLeft = 180, kTop = 90, kRight = kLeft + 275, kBottom = kTop + 170;
constexpr int kHelpContext = 10;
constexpr int kColumnX[3] = {kLeft + 20, kLeft + 107, kLeft + 194};
constexpr int kHeadingY = kTop + 34;
constexpr int kFirstRowY = kTop + 48;
constexpr int kRowStep = 25;

struct Choice {
    const char* text;
    char key;  // within its column: the column's own key first for Import and Export
    int code;
};
constexpr Choice kChoices[3][3] = {
    {{"Open", 'O', 1}, {"New", 'N', 2}, {"Save", 'S', 3}},
    {{"MIDI", 'M', 4}, {"Buffer", 'B', 6}, {"Lyrics", 'L', 8}},
    {{"MIDI  ", 'M', 5}, {"Buffer", 'B', 7}, {"Lyrics", 'L', 9}},
};

// The screen under the dialog, put back when it closes.
class SavedScreen {
  public:
    SavedScreen() {
        const unsigned size = platform::imageSize(kLeft, kTop, kRight, kBottom);
        image_ = size != 0 && size != 0xFFFF ? platform::farMalloc(size) : nullptr;
        if (image_ != nullptr) platform::getImage(kLeft, kTop, kRight, kBottom, image_);
    }
    ~SavedScreen() {
        if (image_ == nullptr) {
            redrawMainScreen();
            return;
        }
        platform::putImage(kLeft, kTop, image_, platform::COPY_PUT);
        platform::farFree(image_);
    }
    SavedScreen(const SavedScreen&) = delete;
    SavedScreen& operator=(const SavedScreen&) = delete;

  private:
    void* image_ = nullptr;
};

// The heading over the Import or Export column, its letter marked while its column is active.
void drawHeading(int column, const char* text, bool active) {
    drawText(kColumnX[column], kHeadingY, text, active ? 15 : 0, 7, false);
    platform::setColour(active ? 15 : 0);
    platform::line(kColumnX[column], kHeadingY + 8, kColumnX[column] + 7, kHeadingY + 8);
}

// OK pressed for a moment: the choice is taken.
void flashOk() {
    okButton.pressed = 1;
    okButton.draw();
    platform::delayMs(150);
    okButton.pressed = 0;
    okButton.draw();
}

}  // namespace

int fileFunctionsDialog() {
    const InputEvent savedEvent = inputEvent;
    const platform::Viewport viewport = platform::getViewport();
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    const int16_t savedContext = helpContext;
    helpContext = kHelpContext;
    int result = 0;
    {
        SavedScreen saved;
        dialogFrame(kLeft, kTop, kRight, kBottom, "File Functions", true, true, true);
        PushButton buttons[3][3];
        for (int col = 0; col < 3; ++col) {
            for (int row = 0; row < 3; ++row) {
                const Choice& choice = kChoices[col][row];
                const int x = kColumnX[col], y = kFirstRowY + kRowStep * row;
                // Open, New and Save answer their letters; the others theirs after I or E.
                buttons[col][row] = PushButton(x, y, x + 60, y + 20, choice.text, 7, 0, 1, nullptr,
                                               choice.key, 0, 1, 7, 15);
                buttons[col][row].keyEnabled = col == 0 ? 1 : 0;
                buttons[col][row].draw();
            }
        }
        int active = 0;  // 1 Import, 2 Export: their letters choose in that column
        drawHeading(1, "Import", false);
        drawHeading(2, "Export", false);
        okButton.keyEnabled = 0;
        for (;;) {
            waitEvent();
            if (isKeyEvent(kKeyCharacter, 'I') || isKeyEvent(kKeyCharacter, 'E')) {
                active = inputEvent.code == 'I' ? 1 : 2;
                drawHeading(1, "Import", active == 1);
                drawHeading(2, "Export", active == 2);
                for (int col = 1; col < 3; ++col)
                    for (PushButton& b : buttons[col]) b.keyEnabled = col == active ? 1 : 0;
                continue;
            }
            int chosen = 0;
            for (int col = 0; col < 3 && chosen == 0; ++col)
                for (int row = 0; row < 3 && chosen == 0; ++row)
                    if (dispatch(buttons[col][row]) != 0) chosen = kChoices[col][row].code;
            if (chosen != 0) {
                flashOk();
                result = chosen;
                break;
            }
            if (dispatch(cancelButton) != 0) break;
            // Help has no pages to show in this program yet.
            dispatch(helpButton);
        }
        okButton.keyEnabled = 1;
    }
    helpContext = savedContext;
    platform::setViewport(viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip);
    inputEvent = savedEvent;
    return result;
}
