/*
 * Switches between the modes and repaints what depends on them. setMode compares currentMode with
 * previousMode, so previousMode is brought up to date only at its end, after the steps that need
 * to know the mode being left.
 */
#include "shell/modes.h"

#include "core/hooks.h"
#include "edit/entry_window.h"
#include "shell/controls.h"
#include "shell/file_commands.h"
#include "shell/panels.h"
#include "shell/program_state.h"
#include "shell/status_line.h"
#include "song/song.h"
#include "ui/message_box.h"
#include "views/keyboard_view.h"

int16_t currentMode = kModeEditor;
int16_t previousMode = kModeEditor;
int16_t quitCancelled = 0;
int16_t shiftHeld = 0, ctrlHeld = 0, altHeld = 0;

void requestQuit() {
    if (theSong != nullptr && theSong->modified != 0) {
        const int16_t answer =
            askYesNoCancel("Song has changed since last save. Save before quit ?");
        // A save that was cancelled or failed keeps the program running with the song.
        if (answer == 0 && saveFileCommand()) abortProgram(closingLine);
        // Answer 1 quits without saving; any other answer falls through and stays.
        if (answer == 1) abortProgram(closingLine);
    } else if (programHooks.askOkCancel("Quit program ?") == 0) {
        abortProgram(closingLine);
    }
    quitCancelled = 1;
}

void setMode(int16_t mode) {
    currentMode = mode;
    // Choosing the mode already shown only marks its cell again, so the entry window stays open.
    if (currentMode == previousMode) {
        selectModeCell(currentMode);
        return;
    }
    // The note-entry window exists only in Editor mode.
    if (previousMode == kModeEditor) closeEntryWindowCommit();
    selectModeCell(currentMode);
    if (currentMode == kModeQuit) {
        // Quit is swapped back to the old mode before the dialogue, so when the user stays both
        // variables agree and the old cell is selected again.
        currentMode = previousMode;
        requestQuit();
        selectModeCell(currentMode);
    } else {
        if (currentMode != kModeEditor || keyboard3D == 0) {
            drawLeftPanel();
            drawTitleAndToolPanel();
        } else {
            toggleKeyboard3D();
        }
        if (currentMode == kModeTutor) showCurrentKeys();
    }
    drawStatusLine();
    previousMode = currentMode;
}

void onShiftChange(bool held) {
    if (currentMode != kModeEditor) return;
    if (held) {
        drawEditKeyLegend();
    } else {
        drawStatusLine();
    }
}

void onAltChange(bool held) {
    markHotLetters(held);
}

void onCtrlChange(bool held) {
    if (held) {
        drawCtrlStatusLine();
    } else {
        drawStatusLine();
    }
}
