#include "views/keyboard_view.h"

#include "core/far_list.h"
#include "core/hooks.h"
#include "piano3d/keyboard_colours.h"
#include "platform/surface.h"
#include "ui/graphics.h"
#include "views/piano_files.h"
#include "views/screen_layout.h"

int16_t keyboard3D = 0;
KeyboardViewColours keyboardViewColours;
KeyboardViewHooks keyboardViewHooks;

namespace {

bool inTutorMode() {
    return keyboardViewHooks.tutorMode && keyboardViewHooks.tutorMode();
}

void showKeysInTutorMode() {
    if (inTutorMode()) showCurrentKeys();
}

// Loads the current view's picture, releasing memory and trying again while that frees some;
// false (message shown) when it cannot be had.
bool loadViewPictureWithRetry() {
    for (;;) {
        loadViewPicture();
        if (!farAllocFailed) return true;
        if (!programHooks.releaseMemory()) {
            farAllocFailed = 0;
            programHooks.showMessage(kNotEnoughMemory);
            return false;
        }
    }
}

void fillBand() {
    platform::setFillStyle(platform::SOLID_FILL, keyboardViewColours.bandBackground);
    platform::bar(0, layout::kKeyboardTop3D, screen.maxX, layout::kKeyboardBottom);
}

// Changes the view by step when the 3D form is shown and the view stays within 0..3.
void changeView(int step) {
    const int view = pianoFiles.currentView + step;
    if (!keyboard3D || view < 0 || view >= kViewCount) return;
    const int previous = pianoFiles.currentView;
    pianoFiles.currentView = static_cast<int16_t>(view);
    if (!loadViewPictureWithRetry()) {
        // Without the picture the marks would not match the keys shown: stay where we were.
        pianoFiles.currentView = static_cast<int16_t>(previous);
        if (!loadViewPictureWithRetry()) {
            toggleKeyboard3D();
            return;
        }
    }
    loadViewMarks();
    drawKeyboard();
    showKeysInTutorMode();
}

}  // namespace

void drawKeyboard() {
    if (keyboard3D)
        pianoFiles.viewPicture.show();
    else
        pianoFiles.flatPicture.show();
}

const KeyPositionTable& currentMarkTable() {
    return keyboard3D ? pianoFiles.viewMarks : pianoFiles.flatMarks;
}

void toggleKeyboard3D() {
    keyboard3D = static_cast<int16_t>(1 - keyboard3D);
    if (keyboard3D) {
        if (!loadViewPictureWithRetry()) {
            keyboard3D = 0;
            return;
        }
    } else {
        freeViewPicture();
    }
    fillBand();
    drawKeyboard();
    if (!keyboard3D && keyboardViewHooks.redrawTitleAndToolBar)
        keyboardViewHooks.redrawTitleAndToolBar();
    if (keyboardViewHooks.redrawLeftPanel) keyboardViewHooks.redrawLeftPanel();
    showKeysInTutorMode();
}

void previousView() {
    changeView(-1);
}
void nextView() {
    changeView(+1);
}
