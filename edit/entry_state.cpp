/*
 * Defines and initialises the shared note-entry state; the mode word lookup returns an empty
 * string outside 0..3, and the cursor reset repeats the starting positions without touching the
 * clef.
 */
#include "edit/entry_state.h"

#include "song/codes.h"

int16_t entryClef = kTreble;
int16_t entryDuration = kQuarterNote;
int16_t entryWindowOpen = 0;
int16_t entryMode = kEntryAdd;
int16_t entryChanged = 0;
StaffPosition entryCursor[2] = {{11, true}, {23, true}};
char lastLetterKey = 0;
AccidentalState savedAccidentals;
AccidentalState entryAccidentals;

const char* entryModeWord(int mode) {
    static const char* const words[4] = {"Edit", "Add", "Insert", "Merge"};
    return mode >= 0 && mode < 4 ? words[mode] : "";
}

void resetEntryCursors() {
    entryCursor[kTreble] = {11, true};
    entryCursor[kBass] = {23, true};
}
