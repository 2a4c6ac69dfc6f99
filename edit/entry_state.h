// The note-entry state: the settings that outlive the entry window (clef, duration, the two
// cursor positions) and the state of the open window (mode, changed flag, the accidentals in
// force before and within the entry column).
#pragma once

#include <cstdint>

#include "song/spelling.h"

// kTreble or kBass: the clef the entry window shows and edits.
extern int16_t entryClef;
// A duration type: kQuarterNote at start, then what the note tool bar chose.
extern int16_t entryDuration;

// Window modes; closing writes the entry column back according to the mode.
constexpr int16_t kEntryEdit = 0;
constexpr int16_t kEntryAdd = 1;
constexpr int16_t kEntryInsert = 2;
constexpr int16_t kEntryMerge = 3;

// "Edit", "Add", "Insert" or "Merge".
const char* entryModeWord(int mode);

extern int16_t entryWindowOpen;
extern int16_t entryMode;
extern int16_t entryChanged;

// A place on the grand-staff frame: a line 0..25, on it or in the space just below it.
struct StaffPosition {
    int16_t line = 11;
    bool onLine = true;
    bool operator==(const StaffPosition&) const = default;
};
// One per clef; treble starts on middle C's line (11), bass on line 23.
extern StaffPosition entryCursor[2];
// The last letter key A..G that moved the cursor, 0 for none.
extern char lastLetterKey;

// The accidentals in force before the current column (saved when the window opens) and with
// the entry column's notes applied (what the cursor pitch reads).
extern AccidentalState savedAccidentals;
extern AccidentalState entryAccidentals;

// New song: both cursors back to their start places.
void resetEntryCursors();
