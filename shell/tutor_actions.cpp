// The Tutor tool bar: stepping to the next column to play, back to the measure's start, and
// automatic stepping through the tutor's measures; each column shown is also sounded.
#include "platform/clock.h"
#include "shell/actions.h"
#include "shell/controls.h"
#include "shell/program_state.h"
#include "shell/status_line.h"
#include "song/song.h"
#include "sound/sound_driver.h"
#include "views/keyboard_view.h"
#include "views/score_view.h"

namespace shellActions {

namespace {

bool atSongsLastColumn() {
    const Measure* measure = theSong->currentMeasure();
    return theSong->measures.cursorIsLast() && measure->columns.cursorIsLast();
}

// A clef that sounds (its channel is not 0) has a note here that is not tied over.
bool columnHasFreshNote() {
    const Column* column = theSong->currentMeasure()->columns.cursorItem();
    if (column == nullptr) return false;
    const int16_t channels[2] = {theSong->settings.trebleChannel, theSong->settings.bassChannel};
    for (int clef = 0; clef < 2; ++clef) {
        if (channels[clef] == 0) continue;
        bool fresh = false;
        column->notes[clef].forEach([&](const Note* note) {
            if (!note->isRest() && !tiedFromEarlier(clef, note->pitch, nullptr)) fresh = true;
        });
        if (fresh) return true;
    }
    return false;
}

// Moves the cursor with the strip taken off meanwhile.
void moveCursor(void (*move)()) {
    toggleCursor();
    move();
    toggleCursor();
}

// Steps right; false at the song's last column, where nothing moves.
bool stepToNextNote() {
    if (theSong == nullptr || atSongsLastColumn()) return false;
    const int32_t start = theSong->measureIndex(theSong->currentMeasure());
    toggleCursor();
    for (;;) {
        cursorRight();
        const int32_t now = theSong->measureIndex(theSong->currentMeasure());
        if (atSongsLastColumn() || columnHasFreshNote()) break;
        if (now >= start + 2 &&
            theSong->currentMeasure()->columns.cursor == theSong->currentMeasure()->columns.first)
            break;
    }
    toggleCursor();
    return true;
}

bool stopRequested() {
    return soundDriver.stopRequested != nullptr && soundDriver.stopRequested() != 0;
}

// The pause after a column: its shortest duration (in whole notes) times the Tutor Auto delay,
// in clock ticks. True when a key or a click asked to stop during or right after it.
bool pauseAfterColumn() {
    const Column* column = theSong->currentMeasure()->columns.cursorItem();
    const Rational length = durationLength(column != nullptr ? column->shortestDuration() : 10);
    const int64_t ticks = length.num * globalConfig.tutorAutoDelay / length.den;
    const uint32_t start = platform::biosTicks();
    while (static_cast<int64_t>(platform::biosTicks() - start) < ticks) {
        if (stopRequested()) return true;
        platform::idle();
    }
    return stopRequested();
}

// Shows and sounds the column the cursor stands on, then pauses; true to stop.
bool showAndSound() {
    showCurrentKeys();
    if (soundColumn() != 0) return true;
    return pauseAfterColumn();
}

bool columnHasEntries() {
    const Column* column = theSong->currentMeasure()->columns.cursorItem();
    return column != nullptr && !column->isEmpty();
}

// Plays the current measure column by column; true when the stepping is to end.
bool playMeasureColumns() {
    const int32_t k = theSong->currentMeasure()->columns.count;
    if (k < 2) return false;
    moveCursor(cursorToMeasureStart);
    if (showAndSound()) return true;
    for (int32_t advance = 0; advance < k - 2; ++advance) {
        if (atSongsLastColumn()) return true;
        toggleCursor();
        do {
            cursorRight();
        } while (!columnHasEntries() && !theSong->measures.cursorIsLast());
        toggleCursor();
        if (showAndSound()) return true;
    }
    return false;
}

}  // namespace

void tutorStep() {
    if (stepToNextNote()) {
        showCurrentKeys();
        soundColumn();
    }
}

void tutorHome() {
    if (theSong == nullptr) return;
    moveCursor(cursorToMeasureStart);
    showCurrentKeys();
    soundColumn();
}

void tutorAuto() {
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    const int32_t start = theSong->measureIndex(theSong->currentMeasure());
    statusNotice("Press any key or mouse button to stop...");
    for (int32_t count = tutorMeasureCount;; --count) {
        redrawScore();
        if (playMeasureColumns() || count <= 1) break;
        if (theSong->measures.cursorIsLast()) break;
        // Over the measure's closing empty column into the next measure.
        moveCursor(cursorRight);
        moveCursor(cursorRight);
    }
    gotoMeasure(start);
    moveCursor(cursorToMeasureStart);
    showCurrentKeys();
    drawStatusLine();
}

}  // namespace shellActions
