/*
 * Runs the note-entry window that lies over the score. Opening picks entryMode, prepares the
 * song's entry column, saves the pixels beneath and draws staff, buttons and cursor marks. Input
 * enters at entryScoreInput, which branches on entryWindowOpen, and edits go through
 * runEntryOperation, which takes the marks off before the column changes and puts them back after.
 * Closing takes the window down first, then writes the entry column back or discards it, and
 * empties it. The buttons that move through the song therefore commit, step the score cursor and
 * open a new window.
 */
#include "edit/entry_window.h"

#include <cstdlib>
#include <vector>

#include "core/far_list.h"
#include "core/hooks.h"
#include "edit/entry_column.h"
#include "platform/surface.h"
#include "song/song.h"
#include "song/spelling.h"
#include "ui/button.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/sprite.h"
#include "views/keyboard_view.h"
#include "views/notation.h"
#include "views/notation_sprites.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

// Callbacks to the rest of the program; each may be null and is tested before it is called.
EntryWindowLinks entryWindowLinks;

namespace {

constexpr int kTop = layout::kScoreTop;
constexpr int kBottom = layout::kScoreBottom;
constexpr int kStaffWidth = 88;  // the part left of the buttons
// 32 + 56 = 88, so the click area ends exactly where the button part begins.
constexpr int kClickLeft = 32;   // the staff's click area, from the window's left
constexpr int kClickWidth = 56;
constexpr int kNoteColumn = 6;  // the entry column's place, in 8-pixel columns
constexpr int kButtonLeft = 90;
constexpr int kButtonWidth = 44;
constexpr int kButtonTop = 26;
constexpr int kButtonStep = 21;

// Colours of the window.
constexpr int kFrameColour = 1;
constexpr int kWordColour = 15;
constexpr int kStubColour = 7;
constexpr int kCursorXor = 11;  // red on the paper, light cyan on the lines
constexpr int kTripletColour = 0;

// songctrl.spr records of the cursor.
constexpr int kMarkOnLineRecord = 1;
constexpr int kSharpSignRecord = 2;
constexpr int kFlatSignRecord = 3;
constexpr int kMarkInSpaceRecord = 4;
constexpr int kTripletMarkRecord = 6;
constexpr int kLetterCRecord = 7;

// Empty means nothing is saved, and takeDown then puts nothing back.
std::vector<uint8_t> underWindow;  // the score under the window
int shownLeft = 0;                 // where the window was drawn
// Makes showCursor and hideCursor harmless to repeat. The marks are drawn by exclusive-or, so an
// unmatched second draw would erase them instead of showing them.
bool cursorShown = false;
// The note passed to showPointer when the cursor was shown, kept so that hiding clears that same
// note even if a fresh calculation would give another.
int pointerShownNote = -1;

// Mouse state of a drag on the staff.
bool leftDrag = false, rightSweep = false, bothDrag = false;
int anchorX = 0, anchorY = 0;
int lastPointerY = -1;

// The order fixes both the place of a button from top to bottom and its entry in the specs table
// of createEntryWindowButtons; change them together.
enum WindowButton { kClose, kClef, kPrevious, kNext, kStart, kEnd, kIns, kSound, kUndo, kCount };
PushButton* buttons[kCount] = {};

Measure* currentMeasure() {
    return theSong != nullptr ? theSong->currentMeasure() : nullptr;
}

// Having no song or no measure also counts as the start, so the buttons that go back then return
// before they touch a null measure.
bool atSongStart() {
    Measure* measure = currentMeasure();
    return measure == nullptr || (theSong->measures.cursor == theSong->measures.first &&
                                  measure->columns.cursor == measure->columns.first);
}

// A last measure without columns counts as the end too, because it has no last column for the
// cursor to stand on.
bool atSongEnd() {
    Measure* measure = currentMeasure();
    return measure == nullptr || (theSong->measures.cursorIsLast() &&
                                  (measure->columns.count == 0 || measure->columns.cursorIsLast()));
}

// Drawing after this call uses coordinates counted from the window's top left corner. Whoever
// calls it ends with viewportScreen, since the other drawing here works in screen coordinates.
void viewportWindow(int right) {
    platform::setViewport(shownLeft, kTop, shownLeft + right, kBottom, true);
}
void viewportScreen() {
    setFullScreenViewport();
}

int clefTopRow() {
    return entryClef == kTreble ? layout::kTrebleTopRow : layout::kBassTopRow;
}

// The staff part: paper, the clef's five lines, ledger stubs on every other row, the notes and
// the triplet mark.
void drawStaffPart() {
    viewportWindow(kStaffWidth - 1);
    platform::setFillStyle(platform::SOLID_FILL, notationColours.paper);
    platform::bar(0, 0, kStaffWidth - 1, kBottom - kTop);
    const int top = clefTopRow();
    // Rows are 8 pixels apart. With top = 6, say, rows 6 to 10 become full staff lines and the
    // others get stubs from x = 44 to 62, around the note column at 48.
    for (int row = 0; row < layout::kScoreRows; ++row) {
        const bool staff = row >= top && row <= top + 4;
        platform::setColour(staff ? notationColours.staffLines : kStubColour);
        if (staff)
            platform::line(0, 8 * row, kStaffWidth - 1, 8 * row);
        else
            platform::line(8 * kNoteColumn - 4, 8 * row, 8 * kNoteColumn + 14, 8 * row);
    }
    if (theSong != nullptr) {
        drawClefColumn(theSong->entryColumn, entryClef, kNoteColumn);
        if (theSong->entryColumn.triplet(entryClef))
            notation::drawControlSymbol(kTripletMarkRecord, 8 * kNoteColumn - 8, 8 * (top - 3),
                                        kTripletColour);
    }
    // Drawn last because the paper and the staff lines both start at x = 0 and would cover the
    // frame.
    platform::setColour(kFrameColour);
    platform::line(0, 0, 0, kBottom - kTop);
    viewportScreen();
}

void drawModeWord() {
    viewportScreen();
    platform::setFillStyle(platform::SOLID_FILL, kFrameColour);
    platform::bar(shownLeft + kStaffWidth, kTop, shownLeft + kEntryWindowWidth - 1, kTop + 15);
    drawText(shownLeft + kStaffWidth + 1, kTop + 4, entryModeWord(entryMode), kWordColour,
             kFrameColour, false);
}

void drawButtonPart() {
    viewportScreen();
    platform::setFillStyle(platform::SOLID_FILL, kFrameColour);
    platform::bar(shownLeft + kStaffWidth, kTop, shownLeft + kEntryWindowWidth - 1, kBottom);
    drawModeWord();
    for (int i = 0; i < kCount; ++i) {
        if (buttons[i] == nullptr) continue;
        const int x = shownLeft + kButtonLeft;
        const int y = kTop + kButtonTop + i * kButtonStep;
        // The window opens at a different x as the score cursor moves, so the rectangles are set
        // again at each drawing. Button 2, for example, starts 26 + 2 * 21 = 68 pixels below the
        // top and is 18 high, which leaves a gap of 3.
        buttons[i]->setRect(x, y, x + kButtonWidth, y + kButtonStep - 3);
        buttons[i]->draw();
    }
}

// The letter, the sign of the accidental in force and the mark, by exclusive-or.
void toggleCursorMarks() {
    const StaffPosition p = entryCursor[entryClef];
    const int natural = naturalPitchAt(entryClef, p);
    const int y = 8 * p.line - (p.onLine ? 5 : 0);
    viewportWindow(kStaffWidth - 1);
    const int step = stepOfPitchClass(natural % 12);
    if (step >= 0 && step < 7)
        drawSprite(notation::controlSymbol(kLetterCRecord + step), 0, y, kCursorXor, kSpriteXor);
    const int inForce = entryAccidentals.inForce(entryClef, natural);
    if (inForce == kSharp || inForce == kFlat)
        drawSprite(notation::controlSymbol(inForce == kSharp ? kSharpSignRecord : kFlatSignRecord),
                   8, y, kCursorXor, kSpriteXor);
    drawSprite(notation::controlSymbol(p.onLine ? kMarkOnLineRecord : kMarkInSpaceRecord), 16, y,
               kCursorXor, kSpriteXor);
    viewportScreen();
}

// Unlike the sign in toggleCursorMarks, which shows the accidental in force, this passes on only
// what the key signature gives the step: 1 for sharp, -1 for flat, 0 otherwise. Without a current
// measure the song's current key is used.
int pointedNote() {
    const int natural = naturalPitchAt(entryClef, entryCursor[entryClef]);
    const Measure* measure = currentMeasure();
    const int key = measure != nullptr ? measure->key : theSong->currentKey;
    const int given = keyAccidentalOf(key, stepOfPitchClass(natural % 12));
    return pointerNote(natural, given == kSharp ? 1 : given == kFlat ? -1 : 0);
}

void showCursor() {
    if (cursorShown) return;
    toggleCursorMarks();
    pointerShownNote = pointedNote();
    showPointer(pointerShownNote, true);
    cursorShown = true;
}

void hideCursor() {
    if (!cursorShown) return;
    showPointer(pointerShownNote, false);
    toggleCursorMarks();
    cursorShown = false;
}

// Marks or clears the keys of both clefs, not just the one shown. It reads the entry column's
// present notes, so clearing must happen before those notes change or are emptied.
void markEntryKeys(bool on) {
    if (theSong == nullptr) return;
    for (int clef = 0; clef < kClefCount; ++clef)
        theSong->entryColumn.notes[clef].forEach(
            [&](const Note* note) { markKey(note->pitch, clef, note->finger(), on); });
    viewportScreen();
}

// Callers run this after their drawing, so a failed allocation is reported only when the screen is
// complete again.
void reportMemory() {
    if (!farAllocFailed) return;
    callReleaseMemory();
    if (programHooks.showMessage != nullptr) programHooks.showMessage(kNotEnoughMemory);
}

// Keeps the window inside the score area: the view scrolls when it would stick out.
void makeRoom() {
    // The window starts kNoteColumn columns left of the score cursor. A cursor at column 4 would
    // put its left edge 2 columns outside, so the view scrolls right by 2; past lastFitting it
    // scrolls left by the excess.
    const int col = scoreView.cursorColumn;
    const int lastFitting = layout::kScoreColumns - 11;
    if (col >= kNoteColumn && col <= lastFitting) return;
    toggleCursor();
    if (col < kNoteColumn)
        scrollRight(kNoteColumn - col);
    else
        scrollLeft(col - lastFitting);
    toggleCursor();
}

// Insert mode: the current column and the rest of the measure move right of the window, so
// that the new column is seen going in before them. Closing redraws the score.
void shiftForInsert() {
    const int from = layout::kScoreLeft + layout::kCellSize * scoreView.cursorColumn - 8;
    // The window's right edge lies kEntryWindowWidth - kNoteColumn * kCellSize from the cursor
    // column. As from starts 8 pixels before that column, adding 16 makes the moved strip begin 8
    // pixels beyond the window.
    const int by = kEntryWindowWidth - kNoteColumn * layout::kCellSize + 16;
    // Cuts the strip so that its moved right edge lands on kScoreDrawRight. If nothing is left to
    // move, the shift is skipped; it is only a picture and the song does not depend on it.
    const int width = layout::kScoreDrawRight - from - by;
    if (from < layout::kScoreLeft || width <= 0) return;
    viewportScreen();
    const unsigned size = platform::imageSize(from, kTop, from + width, kBottom);
    // imageSize gives 0xFFFF for an area too large to save, and the shift is then left out.
    if (size == 0xFFFF) return;
    std::vector<uint8_t> strip(size);
    platform::getImage(from, kTop, from + width, kBottom, strip.data());
    platform::putImage(from + by, kTop, strip.data(), platform::COPY_PUT);
}

void drawWholeWindow() {
    drawStaffPart();
    drawButtonPart();
}

// Removes the window from the screen without writing or discarding the entry column, which is the
// caller's next job. The key marks go while the column still holds its notes, and the cursor marks
// before the saved picture returns. Clearing the drag flags keeps a button still held down from
// editing the next window.
void takeDown() {
    hideCursor();
    markEntryKeys(false);
    if (!underWindow.empty()) {
        viewportScreen();
        platform::putImage(shownLeft, kTop, underWindow.data(), platform::COPY_PUT);
    }
    entryWindowOpen = 0;
    leftDrag = rightSweep = bothDrag = false;
}

// The score cursor one column on or back, drawn.
void stepScoreCursor(void (*step)()) {
    toggleCursor();
    step();
    toggleCursor();
    if (entryWindowLinks.columnMoved != nullptr) entryWindowLinks.columnMoved();
}

void previousColumnButton() {
    if (atSongStart()) return;
    closeEntryWindowCommit();
    stepScoreCursor(cursorLeft);
    openEntryWindow();
}

void nextColumnButton() {
    if (theSong == nullptr) return;
    if (atSongEnd() && theSong->entryColumn.isEmpty()) return;
    // Mode, emptiness and the changed flag are read now because closing empties the entry column,
    // and opening again sets a new mode.
    const int16_t mode = entryMode;
    const bool empty = theSong->entryColumn.isEmpty();
    const bool changed = entryChanged != 0;
    closeEntryWindowCommit();
    const bool deleted = mode == kEntryEdit && empty && changed;
    const bool nothingInserted = mode == kEntryInsert && empty;
    // No step is taken when an edited column was emptied or an insert window was left empty: the
    // cursor is then taken to stand already on the column that comes next, and a step would skip
    // it. An edit window emptied by a change therefore reopens without moving.
    if (!deleted && !nothingInserted) stepScoreCursor(cursorRight);
    openEntryWindow();
}

void measureStartButton() {
    if (atSongStart()) return;
    closeEntryWindowCommit();
    // Fetched after the commit, so that the test below sees the measure as the write-back left it.
    Measure* measure = currentMeasure();
    if (measure->columns.cursor == measure->columns.first) {
        // Already on the first column, so going to the start would move nothing. One step back
        // comes first, and the start is then looked for from there.
        stepScoreCursor(cursorLeft);
        stepScoreCursor(cursorToMeasureStart);
    } else {
        stepScoreCursor(cursorToMeasureStart);
    }
    openEntryWindow();
}

void measureEndButton() {
    if (theSong == nullptr) return;
    if (atSongEnd() && theSong->entryColumn.isEmpty()) return;
    closeEntryWindowCommit();
    Measure* measure = currentMeasure();
    // The mirror of measureStartButton: from the last column, or in a measure without columns, one
    // step right comes first so that repeated clicks keep advancing.
    if (measure->columns.count == 0 || measure->columns.cursorIsLast()) {
        stepScoreCursor(cursorRight);
        stepScoreCursor(cursorToMeasureEnd);
    } else {
        stepScoreCursor(cursorToMeasureEnd);
    }
    openEntryWindow();
}

void insButton() {
    // An add or insert window that is still empty already offers a new column, so there is nothing
    // to insert before.
    if ((entryMode == kEntryAdd || entryMode == kEntryInsert) && theSong->entryColumn.isEmpty())
        return;
    closeEntryWindowCommit();
    openEntryWindowInsert();
}

void soundButton() {
    if (theSong == nullptr || theSong->entryColumn.isEmpty()) return;
    if (entryWindowLinks.soundColumn != nullptr) entryWindowLinks.soundColumn();
}

void closeButton() {
    closeEntryWindowCommit();
}

bool shiftDown() {
    return (shiftState() & 0x03) != 0;
}

bool overStaff(int x, int y) {
    const int left = shownLeft + kClickLeft;
    return x >= left && x < left + kClickWidth && y >= kTop && y <= kBottom;
}

bool overScore(int x, int y) {
    return x >= layout::kScoreLeft && x <= layout::kScoreDrawRight && y >= kTop && y <= kBottom;
}

// Moves the score cursor to the column drawn at or left of the screen x.
void scoreCursorToX(int x) {
    const int target = (x - layout::kScoreLeft) / layout::kCellSize;
    toggleCursor();
    // Steps right until the target column is reached or passed. With columns drawn at 4, 9 and 14
    // and a target of 11, it goes 4, 9, 14 and then back to 9. A step that does not increase
    // cursorColumn, as at an end or when the view scrolls, stops the loop, and 400 bounds it in
    // any case.
    for (int k = 0; k < 400 && scoreView.cursorColumn < target; ++k) {
        const int before = scoreView.cursorColumn;
        cursorRight();
        if (scoreView.cursorColumn <= before) break;
        if (scoreView.cursorColumn > target) {
            cursorLeft();
            break;
        }
    }
    // Handles a cursor that began right of the target: it steps left until it is at or before it,
    // or until a step brings no progress.
    for (int k = 0; k < 400 && scoreView.cursorColumn > target; ++k) {
        const int before = scoreView.cursorColumn;
        cursorLeft();
        if (scoreView.cursorColumn >= before) break;
    }
    toggleCursor();
    if (entryWindowLinks.columnMoved != nullptr) entryWindowLinks.columnMoved();
}

// A cursor movement with the cursor marks taken off and put back.
void moveCursor(bool (*move)()) {
    hideCursor();
    move();
    showCursor();
}

// Returns true when the key is used up, even if the operation changed nothing, and false to leave
// it to the caller. Cursor keys go through moveCursor, note changes through runEntryOperation.
bool openKey() {
    const bool shift = shiftDown();
    if (isKeyEvent(kKeyCharacter)) {
        const int c = inputEvent.code;
        switch (c) {
            case kKeySpace:
                if (shift)
                    copyColumnCommand();
                else
                    runEntryOperation(toggleNote);
                return true;
            case kKeyEscape:
                closeEntryWindowDiscard();
                return true;
            case '+':
                runEntryOperation(raiseNote);
                return true;
            case '-':
                runEntryOperation(lowerNote);
                return true;
            case '#':
                runEntryOperation(toggleTriplet);
                return true;
            case 'X':
            case 'x':
                runEntryOperation(shift ? toggleTieAll : toggleTie);
                return true;
            case '[':
                runEntryOperation(shorterNote);
                return true;
            case ']':
                runEntryOperation(longerNote);
                return true;
            case '{':
                runEntryOperation(shorterAll);
                return true;
            case '}':
                runEntryOperation(longerAll);
                return true;
            case 'M':
                // Without shift the key is left to the caller. With it, the present column is
                // committed first, because openEntryWindowMerge refuses to work while a window is
                // open.
                if (!shift) return false;
                closeEntryWindowCommit();
                openEntryWindowMerge();
                return true;
            default:
                break;
        }
        if (c >= '0' && c <= '5') {
            // runEntryOperation takes a plain function pointer, so the lambda cannot capture and
            // reads a static instead. The assignment stands apart from the declaration because a
            // static's initialiser would run only for the first key.
            static int finger;
            finger = c - '0';
            runEntryOperation([] { return setFinger(finger); });
            return true;
        }
        if (c >= 'A' && c <= 'G') {
            static char letter;
            letter = static_cast<char>(c);
            moveCursor([] { return cursorToLetter(letter); });
            return true;
        }
        return false;
    }
    if (!isKeyEvent(kKeyExtended)) return false;
    switch (inputEvent.code) {
        case kScanUp:
            moveCursor(shift ? cursorToNoteAbove : cursorUp);
            return true;
        case kScanDown:
            moveCursor(shift ? cursorToNoteBelow : cursorDown);
            return true;
        case kScanInsert:
            if (shift) pasteColumnCommand();
            return true;
        case kScanDelete:
            if (shift)
                cutColumnCommand();
            else
                runEntryOperation(clearEntryClef);
            return true;
        case kScanLeft:
        case kScanRight:
        case kScanHome:
        case kScanEnd:
            return true;  // the score cursor stays while the window is open
        default:
            return false;
    }
}

bool closedKey() {
    const bool shift = shiftDown();
    if (isKeyEvent(kKeyCharacter, kKeySpace) && shift) {
        copyColumnCommand();
        return true;
    }
    if (!isKeyEvent(kKeyExtended)) return false;
    switch (inputEvent.code) {
        case kScanInsert:
            if (shift)
                pasteColumnCommand();
            else
                openEntryWindowInsert();
            return true;
        case kScanDelete:
            if (shift) cutColumnCommand();
            // Plain Delete has no use here while the window is closed, so it is reported as not
            // handled.
            return shift;
        default:
            return false;
    }
}

void cursorToPointer() {
    hideCursor();
    moveCursorTo(positionAtY(mouseY));
    showCursor();
}

// A drag runs one operation for each whole step the pointer has moved past its anchor:
// forward when it moved to larger coordinates, back when to smaller.
void followDrag(int position, int& anchor, int step, bool (*forward)(), bool (*back)()) {
    while (position <= anchor - step) {
        runEntryOperation(back);
        anchor -= step;
    }
    while (position >= anchor + step) {
        runEntryOperation(forward);
        anchor += step;
    }
}

bool openMouse() {
    // Buttons get the event before the staff does. An action may close and reopen the window, so
    // nothing else is done with the event once one has taken it.
    for (PushButton* button : buttons)
        if (button != nullptr && dispatch(*button) != 0) return true;
    const int x = mouseX, y = mouseY;
    switch (mouseEvent) {
        case kMouseLeftPress:
            if (!overStaff(x, y)) return false;
            cursorToPointer();
            // A press on an existing note leaves it in place, so it can be dragged; a press on an
            // empty position enters a note first.
            if (noteAtCursor() == nullptr) runEntryOperation(toggleNote);
            leftDrag = true;
            anchorX = x;
            anchorY = y;
            return true;
        case kMouseLeftDouble:
            if (!overStaff(x, y)) return false;
            runEntryOperation(toggleTie);
            leftDrag = true;
            anchorX = x;
            anchorY = y;
            return true;
        case kMouseLeftHeld:
            if (!leftDrag) return false;
            // Screen y grows downwards, so moving down 4 pixels lowers the note and moving up
            // raises it. The x axis has its own anchor and a step of 16 for the duration, so one
            // drag can change both.
            followDrag(y, anchorY, 4, lowerNote, raiseNote);
            followDrag(x, anchorX, 16, longerNote, shorterNote);
            return true;
        case kMouseRightPress:
        case kMouseRightHeld:
        case kMouseRightDouble:
            if (!overStaff(x, y)) {
                rightSweep = false;
                return mouseEvent != kMouseRightPress ? rightSweep : false;
            }
            rightSweep = true;
            cursorToPointer();
            // Runs again for each held event, so sweeping with the button down removes notes as
            // the pointer passes them.
            runEntryOperation(removeAtCursor);
            return true;
        case kMouseBothPress:
            bothDrag = true;
            anchorX = x;
            return overStaff(x, y);
        case kMouseBothHeld:
            if (!bothDrag) return false;
            followDrag(x, anchorX, 16, longerAll, shorterAll);
            return true;
        case kMouseLeftRelease:
        case kMouseRightRelease:
        case kMouseBothRelease:
            leftDrag = rightSweep = bothDrag = false;
            // The release only ends the drag and is passed on as not handled.
            return false;
        default:
            return false;
    }
}

bool closedMouse() {
    const int x = mouseX, y = mouseY;
    if (!overScore(x, y)) return false;
    switch (mouseEvent) {
        case kMouseLeftPress:
            scoreCursorToX(x);
            return true;
        case kMouseLeftDouble:
            // The cursor moves before the window opens, because openEntryWindow chooses between
            // editing and adding from the column it stands on.
            scoreCursorToX(x);
            openEntryWindow();
            return true;
        case kMouseRightDouble:
            scoreCursorToX(x);
            openEntryWindowInsert();
            return true;
        default:
            return false;
    }
}

// The entry column holds nothing between windows, so that it never points at a measure that
// is gone.
void releaseEntryColumn() {
    Column& e = theSong->entryColumn;
    e.measure = nullptr;
    e.empty();
    e.flags = 0;
}

// The column clipboard's write-in: the clipboard inserted before the current column.
void writeInClipboard() {
    Measure* measure = currentMeasure();
    if (measure == nullptr) return;
    // The write-back goes by entryMode, so insert is set even though no window opens.
    entryMode = kEntryInsert;
    theSong->entryColumn = theSong->columnClipboard;
    // Must follow the copy: the clipboard's own measure is null and would overwrite it.
    theSong->entryColumn.measure = measure;
    writeInEntryColumn();
}

}  // namespace

// Writes a prepared entry column into the song without a window. It refuses while one is open,
// since the entry column is then in use. entryChanged is set by hand because no runEntryOperation
// did so.
void writeInEntryColumn() {
    if (theSong == nullptr || entryWindowOpen) return;
    entryChanged = 1;
    writeBackEntry(*theSong);
    releaseEntryColumn();
    redrawScore();
    reportMemory();
}

int entryWindowLeft() {
    return layout::kScoreLeft + layout::kCellSize * (scoreView.cursorColumn - kNoteColumn);
}

void createEntryWindowButtons() {
    struct Spec {
        const char* caption;
        ButtonAction action;
    };
    static const Spec specs[kCount] = {
        {"Close", closeButton},     {"Clef", switchEntryClef},     {"\x11", previousColumnButton},
        {"\x10", nextColumnButton}, {"|\x11", measureStartButton}, {"\x10|", measureEndButton},
        {"INS", insButton},         {"Sound", soundButton},        {"Undo", undoEntryWindow},
    };
    for (int i = 0; i < kCount; ++i) {
        // Existing buttons are kept, so calling this again neither leaks nor replaces them.
        if (buttons[i] != nullptr) continue;
        buttons[i] = new PushButton({.caption = specs[i].caption, .action = specs[i].action});
        requireMemory(buttons[i]);
        buttons[i]->keyEnabled = 0;
    }
}

void freeEntryWindowButtons() {
    for (PushButton*& button : buttons) {
        delete button;
        // The null lets drawButtonPart and openMouse skip the button and createEntryWindowButtons
        // build it again.
        button = nullptr;
    }
    underWindow.clear();
    underWindow.shrink_to_fit();
    takenFromColumn.empty();
}

void openEntryWindow() {
    if (theSong == nullptr || currentMeasure() == nullptr || entryWindowOpen) return;
    const Column* column = currentMeasure()->columns.cursorItem();
    entryMode = column != nullptr && !column->isEmpty() ? kEntryEdit : kEntryAdd;
    showEntryWindow();
}

void openEntryWindowInsert() {
    if (theSong == nullptr || entryWindowOpen) return;
    entryMode = kEntryInsert;
    showEntryWindow();
}

void openEntryWindowMerge() {
    if (theSong == nullptr || entryWindowOpen) return;
    entryMode = kEntryMerge;
    showEntryWindow();
}

// entryMode must be set before this call. makeRoom comes before shownLeft is computed, as
// scrolling changes the cursor's column. The insert shift comes before the pixels are saved, so
// taking the window down brings back the shifted picture, and closing in insert mode must redraw
// the score.
void showEntryWindow() {
    if (theSong == nullptr || currentMeasure() == nullptr || entryWindowOpen) return;
    makeRoom();
    prepareEntry(*theSong);
    shownLeft = entryWindowLeft();
    if (entryMode == kEntryInsert) shiftForInsert();
    viewportScreen();
    underWindow.assign(
        platform::imageSize(shownLeft, kTop, shownLeft + kEntryWindowWidth - 1, kBottom), 0);
    platform::getImage(shownLeft, kTop, shownLeft + kEntryWindowWidth - 1, kBottom,
                       underWindow.data());
    drawWholeWindow();
    markEntryKeys(true);
    cursorShown = false;
    showCursor();
    // Remembers the pointer's height so that entryFollowPointer leaves the cursor alone until the
    // mouse really moves up or down.
    lastPointerY = mouseY;
    reportMemory();
}

// Commits and opens again, so the new window is in edit or add mode according to the column,
// whatever mode it had before.
void redrawEntryWindow() {
    if (!entryWindowOpen) return;
    closeEntryWindowCommit();
    openEntryWindow();
}

// Returns whether a window was open, not whether anything was written; pasteColumnCommand uses
// this to decide on reopening.
bool closeEntryWindowCommit() {
    if (!entryWindowOpen || theSong == nullptr) return false;
    takeDown();
    // Held in a local so that the test below does not depend on what writeBackEntry leaves in the
    // flag. If nothing was written but notes had been taken out, the song still differs and must
    // be marked modified and redrawn.
    const bool took = entryTookNotes;
    bool wrote = writeBackEntry(*theSong);
    if (!wrote && took) {
        // The clashing notes taken out were all removed in the window.
        entryTookNotes = false;
        takenFromColumn.empty();
        theSong->setModified(1);
        wrote = true;
    }
    releaseEntryColumn();
    if (wrote || entryMode == kEntryInsert) redrawScore();
    reportMemory();
    return true;
}

void closeEntryWindowDiscard() {
    if (!entryWindowOpen || theSong == nullptr) return;
    takeDown();
    const bool took = entryTookNotes;
    restoreTakenNotes(*theSong);
    releaseEntryColumn();
    // Insert mode needs the redraw because takeDown put back the shifted score.
    if (entryMode == kEntryInsert || entryMode == kEntryMerge || took) redrawScore();
    reportMemory();
}

void undoEntryWindow() {
    if (!entryWindowOpen || theSong == nullptr) return;
    const bool hasNotes = !theSong->entryColumn.isEmpty();
    // Insert and merge windows can be undone even when untouched, an edit window only after a
    // change and an add window only once it holds notes. The window then reopens in edit or add
    // mode.
    const bool something = (entryMode == kEntryEdit && entryChanged) ||
                           (entryMode == kEntryAdd && hasNotes) || entryMode == kEntryInsert ||
                           entryMode == kEntryMerge;
    if (!something) return;
    closeEntryWindowDiscard();
    openEntryWindow();
}

void switchEntryClef() {
    if (entryWindowOpen) {
        // The marks must come off while entryClef still has the old value, because
        // toggleCursorMarks reads it to find them. The key marks can stay, as they cover both
        // clefs.
        hideCursor();
        entryClef = entryClef == kTreble ? kBass : kTreble;
        lastLetterKey = 0;
        drawStaffPart();
        showCursor();
    } else {
        entryClef = entryClef == kTreble ? kBass : kTreble;
    }
    if (entryWindowLinks.clefChanged != nullptr) entryWindowLinks.clefChanged();
}

// The operation returns true if it altered the column, and only then is the change flagged and the
// staff redrawn. Key marks are cleared before it runs, while the old pitches are known, and set
// from the resulting notes in either case.
void runEntryOperation(bool (*operation)()) {
    if (!entryWindowOpen || theSong == nullptr) return;
    hideCursor();
    markEntryKeys(false);
    if (operation()) {
        entryChanged = 1;
        drawStaffPart();
    }
    markEntryKeys(true);
    showCursor();
    reportMemory();
}

void enterRestOperation(int duration) {
    static int chosen;
    chosen = duration;
    runEntryOperation([] { return enterRest(chosen); });
}

void dotRestOperation() {
    runEntryOperation(dotRest);
}

void plainRestOperation() {
    runEntryOperation(removeRest);
}

void copyColumnCommand() {
    if (theSong == nullptr) return;
    if (entryWindowOpen) {
        // With the window open the clipboard gets the column as edited so far, before any commit.
        theSong->columnClipboard = theSong->entryColumn;
    } else if (const Column* column = currentMeasure()->columns.cursorItem()) {
        theSong->columnClipboard = *column;
    }
    // The clipboard belongs to no measure: it outlives them all.
    theSong->columnClipboard.measure = nullptr;
    reportMemory();
}

void cutColumnCommand() {
    if (theSong == nullptr) return;
    const bool wasOpen = entryWindowOpen != 0;
    if (wasOpen) {
        if ((entryMode == kEntryAdd || entryMode == kEntryInsert) && theSong->entryColumn.isEmpty())
            return;
        // In add and insert mode the notes exist only in the entry column, so they are committed
        // first and then cut from the song. In the other modes the edits are dropped, and the
        // column is cut as the song holds it.
        if (entryMode == kEntryAdd || entryMode == kEntryInsert)
            closeEntryWindowCommit();
        else
            closeEntryWindowDiscard();
    }
    Measure* measure = currentMeasure();
    Column* column = measure->columns.cursorItem();
    if (column != nullptr && !column->isEmpty()) {
        theSong->columnClipboard = *column;
        theSong->columnClipboard.measure = nullptr;
        measure->deleteCurrentColumn();
        // Cutting the only column leaves one empty column in its place, so the measure does not
        // end up without any.
        if (measure->columns.count == 0) measure->insertColumnFirst(Column());
        measure->dirty = 1;
        theSong->setModified(1);
        redrawScore();
        reportMemory();
    }
    if (wasOpen) openEntryWindow();
}

void pasteColumnCommand() {
    if (theSong == nullptr) return;
    // The commit comes first because writeInEntryColumn refuses while a window is open. An empty
    // clipboard inserts nothing, but the window is still closed and reopened.
    const bool wasOpen = closeEntryWindowCommit();
    if (!theSong->columnClipboard.isEmpty()) writeInClipboard();
    if (wasOpen) openEntryWindow();
}

// The result tells the caller whether the event was used. Anything not from the mouse goes to the
// key handlers, which test for key events themselves.
bool entryScoreInput() {
    if (theSong == nullptr) return false;
    if (inputEvent.source == kEventMouse) return entryWindowOpen ? openMouse() : closedMouse();
    return entryWindowOpen ? openKey() : closedKey();
}

void entryFollowPointer() {
    if (!entryWindowOpen || leftDrag || rightSweep || bothDrag || mouseButtons != 0) return;
    if (mouseY == lastPointerY) return;
    // Stored before the area test, so a pointer that later enters the staff sideways at the same
    // height does not pull the cursor along; only vertical movement does.
    lastPointerY = mouseY;
    if (!overStaff(mouseX, mouseY)) return;
    const StaffPosition p = positionAtY(mouseY);
    if (p == entryCursor[entryClef]) return;
    mouseHide();
    cursorToPointer();
    mouseShow();
}

void entryMidiMessage(uint8_t status, uint8_t data1, uint8_t data2) {
    // Accepts note-on messages from any channel. By MIDI convention a note-on with velocity 0 is a
    // note-off, so 0x93, 60, 64 enters pitch 60 while 0x93, 60, 0 is ignored.
    if (!entryWindowOpen || (status & 0xF0) != 0x90 || data2 == 0) return;
    static int pitch;
    pitch = data1;
    runEntryOperation([] { return midiNote(pitch); });
}
