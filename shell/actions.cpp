/*
 * Supplies the functions that createControls hands to the screen's buttons as their actions. The
 * actions take no arguments, so they work through shared state such as controls, currentMode and
 * entryDuration. spacePlay and openMenu act through another control: they put its key into the
 * input event and dispatch it. The scroll bar pair is called when the controls are created and
 * freed.
 */
#include "shell/actions.h"

#include <new>

#include "core/far_list.h"
#include "edit/entry_state.h"
#include "edit/entry_window.h"
#include "shell/controls.h"
#include "shell/file_commands.h"
#include "shell/modes.h"
#include "shell/panels.h"
#include "song/song.h"
#include "ui/input.h"
#include "ui/scroll_bar.h"
#include "views/keyboard_view.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

namespace shellActions {

void pending() {}

void modeEditor() {
    setMode(kModeEditor);
}
void modePlayer() {
    setMode(kModePlayer);
}
void modeTutor() {
    setMode(kModeTutor);
}
void modeQuit() {
    setMode(kModeQuit);
}

void toggleRestNote() {
    MainControls& c = *controls;
    // The switch names the bar it would bring up, not the current one: while rests are entered it
    // reads "Note" and answers Alt-N.
    c.restsEntered = !c.restsEntered;
    if (c.restsEntered) {
        c.restNoteSwitch.setText("Note");
        c.restNoteSwitch.hotKey = kScanAltN;
    } else {
        c.restNoteSwitch.setText("Rest");
        c.restNoteSwitch.hotKey = kScanAltR;
    }
    drawToolPanel();
}

// Sets both faces alike, so the cell keeps its colour while pressed. Nothing is drawn here, and
// index must be 0 to 9.
void highlightNoteItem(int index, bool on) {
    SpriteButton& item = controls->noteItems[index];
    item.faceColour = on ? 15 : 7;
    item.pressedFace = on ? 15 : 7;
}

void chooseNoteItem() {
    // Duration types of the note tool bar's cells, row by row.
    static const int16_t kDurations[10] = {
        kHalfNote,     kDottedHalf,    kQuarterNote,     kDottedQuarter, kEighthNote,
        kDottedEighth, kSixteenthNote, kDottedSixteenth, kWholeNote,     kThirtySecondNote};
    MainControls& c = *controls;
    int chosen = -1;
    for (int i = 0; i < 10; ++i)
        if (c.noteItems[i].pressed != 0) chosen = i;
    // With no cell pressed the grid's cursor decides: row 1, column 0 gives 1 * 2 + 0 = 2, the
    // quarter note.
    if (chosen < 0) chosen = c.noteBar->curRow * 2 + c.noteBar->curCol;
    // The old cell must be restored before chosenNoteItem is overwritten, because that field alone
    // remembers which one it was.
    highlightNoteItem(c.chosenNoteItem, false);
    c.noteItems[c.chosenNoteItem].draw();
    c.chosenNoteItem = static_cast<int16_t>(chosen);
    highlightNoteItem(chosen, true);
    entryDuration = kDurations[chosen];
}

void rewind() {
    gotoMeasure(0);
}

void spacePlay() {
    Button* play = nullptr;
    if (currentMode == kModePlayer) play = &controls->playerItems[0];
    if (currentMode == kModeTutor) play = &controls->tutorPlayButton;
    // Editor mode has no button chosen above, so the space bar does nothing there.
    if (play == nullptr) return;
    setKeyEvent(play->hotKeyKind, play->hotKey);
    dispatch(*play);
}

void previousKeyboardView() {
    previousView();
}
void nextKeyboardView() {
    nextView();
}

void switchClef() {
    switchEntryClef();
}

void saveSong() {
    saveFileCommand();
}

void fileFunctions() {
    fileFunctionsCommand();
}

void zoom() {
    if (currentMode == kModeEditor) return;
    toggleKeyboard3D();
}

void openMenu() {
    setKeyEvent(kKeyExtended, kScanAltF10);
    dispatch(controls->menuTitle);
}

void createMeasureScrollBar() {
    measureScrollBar = new (std::nothrow)
        ScrollBar({.bounds = {layout::kMeasureBarLeft, layout::kMeasureBarTop,
                              layout::kMeasureBarRight, layout::kMeasureBarBottom},
                   .page = 10,
                   .vertical = false,
                   .thumbFace = colour::kCyan,
                   .thumbText = colour::kBlack});
    requireMemory(measureScrollBar);
}

void freeMeasureScrollBar() {
    delete measureScrollBar;
    measureScrollBar = nullptr;
}

}  // namespace shellActions
