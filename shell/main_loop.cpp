/*
 * Waits for one event at a time and offers it to the controls in a fixed order until one takes it.
 * waitForEvent polls the modifiers, keyboard, mouse and poll hook; offerEvent then goes from the
 * menu title and mode keys through the current mode, the note-entry window, the function keys and
 * the scroll bar down to the cursor keys. buildControlLists must have filled the lists before the
 * loop starts. The mouse pointer is shown during the wait and hidden while an event is handled.
 */
#include "shell/main_loop.h"

#include "platform/clock.h"
#include "shell/control_list.h"
#include "shell/controls.h"
#include "shell/modes.h"
#include "song/song.h"
#include "ui/input.h"
#include "ui/scroll_bar.h"
#include "views/keyboard_view.h"
#include "views/score_view.h"
#include "views/top_line.h"

WaitHooks waitHooks;
EntryLoopHooks entryLoopHooks;

namespace {

ControlList alwaysList, editorList, playerList, tutorList, functionKeyList, ctrlKeyList, viewList;

constexpr uint8_t kShiftBits = 0x03, kCtrlBit = 0x04, kAltBit = 0x08;

void followModifiers() {
    const uint8_t state = shiftState();
    const int16_t shift = (state & kShiftBits) != 0 ? 1 : 0;
    const int16_t alt = (state & kAltBit) != 0 ? 1 : 0;
    const int16_t ctrl = (state & kCtrlBit) != 0 ? 1 : 0;
    // Acts only on a change, with the pointer hidden meanwhile. The flag is set last, so the
    // action still finds the old value in it.
    auto follow = [](int16_t& flag, int16_t now, void (*action)(bool)) {
        if (flag == now) return;
        if (mousePresent()) mouseHide();
        action(now != 0);
        if (mousePresent()) mouseShow();
        flag = now;
    };
    follow(shiftHeld, shift, onShiftChange);
    follow(altHeld, alt, onAltChange);
    follow(ctrlHeld, ctrl, onCtrlChange);
}

// Alt+E, Alt+P, Alt+T and Alt+Q pick the mode box items directly.
bool modeAccelerator() {
    if (!isKeyEvent(kKeyExtended)) return false;
    // The position here is also the mode number, grid row and item index: Alt+T is entry 2 and
    // runs modeItems[2].
    static const int16_t kScans[4] = {kScanAltE, kScanAltP, kScanAltT, kScanAltQ};
    for (int16_t mode = 0; mode < 4; ++mode) {
        if (inputEvent.code != kScans[mode]) continue;
        controls->modeBox->curRow = mode;
        selectModeCell(mode);
        controls->modeItems[mode].action();
        return true;
    }
    return false;
}

bool offerToMode() {
    MainControls& c = *controls;
    switch (currentMode) {
        case kModeEditor:
            if (editorList.offer() != 0) return true;
            // Only one of the two titles is live at a time, so neither is in editorList;
            // restsEntered picks it for each event.
            return dispatch(c.restsEntered ? c.restTitle : c.noteTitle) != 0;
        case kModePlayer:
            return playerList.offer() != 0;
        case kModeTutor:
            if (tutorList.offer() != 0) return true;
            // Kept out of tutorList because its number has to be copied to tutorMeasureCount
            // whenever it takes an event.
            if (dispatch(*c.mesField) != 0) {
                tutorMeasureCount = static_cast<int16_t>(c.mesField->number());
                return true;
            }
            return false;
        default:
            return false;
    }
}

// In Editor mode Left, Right, Home and End walk the columns of the score (the bar keeps its
// mouse actions and Page Up / Page Down there); in Player and Tutor modes the bar takes them.
bool columnKeyInEditor() {
    if (currentMode != kModeEditor || !isKeyEvent(kKeyExtended)) return false;
    switch (inputEvent.code) {
        case kScanLeft:
        case kScanRight:
        case kScanHome:
        case kScanEnd:
            return true;
        default:
            return false;
    }
}

bool offerToScrollBar() {
    ScrollBar* bar = measureScrollBar;
    // The column keys are ruled out before dispatch, so in the Editor the bar never sees them and
    // cannot move on them.
    if (bar == nullptr || columnKeyInEditor() || dispatch(*bar) == 0) return false;
    if (bar->current != scoreView.lastShownMeasure) {
        // The bar counts measures from 1 and gotoMeasure from 0: bar position 5 becomes
        // gotoMeasure(4).
        gotoMeasure(bar->current - 1);
        if (currentMode == kModeTutor) showCurrentKeys();
        return true;
    }
    // A key the bar could not follow (already at its end) moves the cursor instead.
    return !isKeyEvent();
}

}  // namespace

// The lists are given addresses inside *controls, so createControls must come first and the lists
// must not be offered events after freeControls.
void buildControlLists() {
    MainControls& c = *controls;
    alwaysList.add(&c.menuTitle);
    editorList.add(&c.chordTitle);
    editorList.add(&c.measureTitle);
    editorList.add(&c.restNoteSwitch);
    editorList.add(&c.bassClefButton);
    editorList.add(&c.trebleClefButton);
    editorList.add(&c.hotKeyButton);
    editorList.add(&c.windowButton);
    editorList.add(&c.editorPlayButton);
    editorList.add(&c.cutIcon);
    editorList.add(&c.copyIcon);
    editorList.add(&c.pasteIcon);
    for (TwoTextButton& item : c.playerItems) playerList.add(&item);
    // The address of a member is fixed, so it can be listed before createSpaceKeyControl fills the
    // control.
    playerList.add(&c.spaceKeyControl);
    for (Button* cell : c.tutorCells) tutorList.add(cell);
    tutorList.add(&c.sightReadButton);
    tutorList.add(&c.spaceKeyControl);
    // The clef buttons work in every mode.
    playerList.add(&c.bassClefButton);
    playerList.add(&c.trebleClefButton);
    tutorList.add(&c.bassClefButton);
    tutorList.add(&c.trebleClefButton);
    for (TwoTextButton& key : c.functionKeys) functionKeyList.add(&key);
    for (TwoTextButton& key : c.ctrlFunctionKeys) ctrlKeyList.add(&key);
    viewList.add(&c.viewLeft);
    viewList.add(&c.viewRight);
}

void waitForEvent() {
    if (mousePresent()) mouseShow();
    if (waitHooks.beforeWait != nullptr) waitHooks.beforeWait();
    for (;;) {
        // Comes before pollKey so that the held flags are up to date when a key ends the wait.
        followModifiers();
        KeyResult key = pollKey();
        if (key.kind != kKeyNone) {
            inputEvent.source = kEventKeyboard;
            // Folds a to z into capitals, so controls compare with capitals only: 'e', 101,
            // becomes 'E', 69.
            if (key.kind == kKeyCharacter && key.code >= 'a' && key.code <= 'z') key.code -= 32;
            inputEvent.code = key.code;
            inputEvent.kind = key.kind;
            break;
        }
        if (mousePresent()) {
            classifyMouse();
            if (mouseEvent != kMouseNothing) {
                inputEvent.source = kEventMouse;
                break;
            }
            // Called on each pass without a key or mouse event, whether or not the pointer has
            // moved.
            if (entryLoopHooks.pointerMoved != nullptr) entryLoopHooks.pointerMoved();
        }
        // MIDI input is handled inside the wait and does not end it, so a note never reaches
        // offerEvent.
        if (waitHooks.poll != nullptr) {
            uint8_t status = 0, data1 = 0, data2 = 0;
            // A note-on is for the note-entry window when it is open.
            if (waitHooks.poll(status, data1, data2) != 0 && entryLoopHooks.midiMessage != nullptr)
                entryLoopHooks.midiMessage(status, data1, data2);
        }
        platform::idle();
    }
    if (waitHooks.afterWait != nullptr) waitHooks.afterWait();
    if (mousePresent()) mouseHide();
    // The Alt state ends with the wait. If the key is still down at the next wait, followModifiers
    // finds the flag 0 and calls onAltChange(true) again.
    if (altHeld != 0) {
        onAltChange(false);
        altHeld = 0;
    }
}

void offerEvent() {
    // After a cancelled quit the mode box must show the current mode again before any control sees
    // the next event.
    if (quitCancelled != 0) {
        selectModeCell(currentMode);
        quitCancelled = 0;
    }
    if (alwaysList.offer() != 0) return;
    if (modeAccelerator()) return;
    if (offerToMode()) return;
    if (entryLoopHooks.scoreEvent != nullptr && entryLoopHooks.scoreEvent()) return;
    if (altHeld == 0 && shiftHeld == 0) {
        // Ctrl chooses between the two key lists; with Alt or Shift flagged neither is offered the
        // event.
        if ((ctrlHeld != 0 ? ctrlKeyList : functionKeyList).offer() != 0) return;
    }
    if (keyboard3D != 0 && viewList.offer() != 0) return;
    if (offerToScrollBar()) return;
    // Reached only when nothing above took the event.
    scoreInput();
    showMemory(false);
}

// The loop has no exit, so leaving the program has to happen inside the handling of an event.
void runMainLoop() {
    for (;;) {
        waitForEvent();
        offerEvent();
    }
}

void scoreInput() {
    if (theSong == nullptr || !isKeyEvent(kKeyExtended)) return;
    // The move is chosen first, so other keys return before the cursor is touched. The two toggles
    // must stay paired: one takes the cursor off its old place, the other shows it at the new one.
    void (*move)() = nullptr;
    switch (inputEvent.code) {
        case kScanLeft:
            move = cursorLeft;
            break;
        case kScanRight:
            move = cursorRight;
            break;
        case kScanHome:
            move = cursorToMeasureStart;
            break;
        case kScanEnd:
            move = cursorToMeasureEnd;
            break;
        default:
            return;
    }
    toggleCursor();
    move();
    toggleCursor();
    if (currentMode == kModeTutor) showCurrentKeys();
}
