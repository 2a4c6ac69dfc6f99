/*
 * Fills the hooks of the song, the views and the dialogs with small adapters and shell functions,
 * so those can ask for the mode or a repaint without calling the shell directly. The song reports
 * a new measure count, which becomes the range of the measure scroll bar; repaint requests end in
 * the panel and main-screen painters.
 */
#include "shell/screen_links.h"

#include "edit/entry_state.h"
#include "shell/controls.h"
#include "shell/modes.h"
#include "shell/panels.h"
#include "shell/screen_buffers.h"
#include "shell/status_line.h"
#include "song/song.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "views/keyboard_view.h"
#include "views/notation.h"
#include "views/score_view.h"
#include "views/top_line.h"

namespace {

ScoreMode scoreMode() {
    switch (currentMode) {
        case kModePlayer:
            return ScoreMode::Player;
        case kModeTutor:
            return ScoreMode::Tutor;
        default:
            return ScoreMode::Editor;
    }
}

bool inTutorMode() {
    return currentMode == kModeTutor;
}

void measureCountChanged(int32_t count) {
    ScrollBar* bar = measureScrollBar;
    if (bar == nullptr) return;
    // A count of 0 still gives a maximum of 1. With current at 12 and a count of 8, both end at 8
    // before the layout is computed.
    bar->maximum = static_cast<int16_t>(count < 1 ? 1 : count);
    if (bar->current > bar->maximum) bar->current = bar->maximum;
    bar->layout();
}

void modifiedMarkChanged(int16_t) {
    // The mark may change while no graphics are active; then nothing is drawn.
    if (screen.graphicsActive) showModifiedMark();
}

void repaintMainScreen() {
    drawMainScreen();
}

// What the break echo may have covered: the file name and the top of the left panel.
void repairCorner() {
    if (theSong != nullptr) drawCellText(1, 0, theSong->fileName, 15, 1, false);
    drawLeftPanelTop();
}

}  // namespace

bool entryWindowIsOpen() {
    return entryWindowOpen != 0;
}

void linkScreens() {
    songHooks.measureCountChanged = measureCountChanged;
    songHooks.showModifiedMark = modifiedMarkChanged;
    songHooks.measureWidth = measureWidth;
    scoreViewHooks.currentMode = scoreMode;
    keyboardViewHooks.redrawTitleAndToolBar = drawTitleAndToolPanel;
    keyboardViewHooks.redrawLeftPanel = drawLeftPanel;
    keyboardViewHooks.tutorMode = inTutorMode;
    dialogHooks.redrawMainScreen = repaintMainScreen;
    dialogHooks.redrawAfterPrompt = repaintMainScreen;
    dialogHooks.redrawScore = redrawScore;
    redrawCornerControls = repairCorner;
}

void unlinkScreens() {
    // This clears the whole SongHooks, including a songRenewed hook joined elsewhere.
    songHooks = SongHooks{};
    scoreViewHooks = ScoreViewHooks{};
    keyboardViewHooks = KeyboardViewHooks{};
    redrawCornerControls = nullptr;
}

void drawWholeScreen() {
    // The bar's range and position must be right before the repaint, which shows them; theSong
    // must exist.
    measureCountChanged(theSong->measureCount());
    measureScrollBar->current = 1;
    scoreView.lastShownMeasure = 1;
    drawMainScreen();
}
