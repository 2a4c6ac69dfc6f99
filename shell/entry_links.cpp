/*
 * Joins the note-entry window to the rest of the shell by filling tables of function pointers,
 * with small adapters where a mode check is needed. linkEntryWindow creates the window's buttons
 * before it installs the pointers, and unlinkEntryWindow empties the window's and the loop's
 * tables before it frees the buttons. The shellActions functions turn the state of the window and
 * the rest tool bar into editing operations.
 */
#include "shell/entry_links.h"

#include "edit/entry_window.h"
#include "shell/actions.h"
#include "shell/controls.h"
#include "shell/main_loop.h"
#include "shell/modes.h"
#include "shell/panels.h"
#include "shell/whole_song_command.h"
#include "song/song.h"
#include "views/score_view.h"

namespace {

bool windowOpen() {
    return entryWindowOpen != 0;
}

void closeForRedraw() {
    closeEntryWindowCommit();
}

// Only the Editor gets the window back; in the other modes the call does nothing.
void reopen() {
    if (currentMode == kModeEditor) openEntryWindow();
}

void soundEntryColumn() {
    shellActions::soundColumn();
}

// False lets offerEvent pass the event on to the function keys, the scroll bar and the cursor
// keys.
bool scoreEvent() {
    return currentMode == kModeEditor && entryScoreInput();
}

void pointerMoved() {
    if (currentMode == kModeEditor) entryFollowPointer();
}

void midiMessage(uint8_t status, uint8_t data1, uint8_t data2) {
    if (currentMode == kModeEditor) entryMidiMessage(status, data1, data2);
}

}  // namespace

void linkEntryWindow() {
    createEntryWindowButtons();
    entryWindowHooks.closeWithCommit = closeEntryWindowCommit;
    entryWindowHooks.reopen = reopen;
    scoreViewHooks.entryWindowOpen = windowOpen;
    scoreViewHooks.closeEntryWindow = closeForRedraw;
    scoreViewHooks.reopenEntryWindow = reopen;
    scoreViewHooks.redrawEntryOverlay = redrawEntryWindow;
    entryWindowLinks.soundColumn = soundEntryColumn;
    entryWindowLinks.clefChanged = drawClefButtons;
    entryLoopHooks.scoreEvent = scoreEvent;
    entryLoopHooks.pointerMoved = pointerMoved;
    entryLoopHooks.midiMessage = midiMessage;
    songHooks.songRenewed = resetEntryCursors;
}

void unlinkEntryWindow() {
    entryWindowHooks = EntryWindowHooks{};
    entryWindowLinks = EntryWindowLinks{};
    entryLoopHooks = EntryLoopHooks{};
    freeEntryWindowButtons();
}

namespace shellActions {

void windowButton() {
    if (entryWindowOpen)
        closeEntryWindowCommit();
    else
        openEntryWindow();
}

void cutColumn() {
    cutColumnCommand();
}
void copyColumn() {
    copyColumnCommand();
}
void pasteColumn() {
    pasteColumnCommand();
}

void chooseRestItem() {
    // Durations of the rest tool bar's cells, row by row; the last row is "dot" and "plain".
    static const int16_t kDurations[6] = {kWholeNote,     kEighthNote,  kHalfNote,
                                          kSixteenthNote, kQuarterNote, kThirtySecondNote};
    MainControls& c = *controls;
    int chosen = -1;
    for (int i = 0; i < 8; ++i)
        if (c.restItems[i].pressed != 0) chosen = i;
    // No cell is pressed, so the grid position gives the index, two cells to a row: row 2, column
    // 1 is 5, the thirty-second rest.
    if (chosen < 0) chosen = c.restBar->curRow * 2 + c.restBar->curCol;
    if (chosen < 6)
        enterRestOperation(kDurations[chosen]);
    else if (chosen == 6)
        dotRestOperation();
    else
        plainRestOperation();
}

}  // namespace shellActions
