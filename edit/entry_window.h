// The note-entry window: a narrow one-clef staff opened over the current column of the score in
// Editor mode, its XOR cursor, the key marks and pointer on the keyboard picture, its buttons,
// and the keys and mouse actions that enter notes into the song's entry column. Closing writes
// the entry column back into the current measure by the window's mode (entry_column.h).
#pragma once

#include <cstdint>

#include "edit/entry_state.h"

// What the window asks of the screens around it; empty entries are skipped.
struct EntryWindowLinks {
    void (*soundColumn)() = nullptr;  // plays the entry column once
    void (*clefChanged)() = nullptr;  // the clef buttons follow entryClef
    void (*columnMoved)() = nullptr;  // after the score cursor moved (beat display, keys)
};
extern EntryWindowLinks entryWindowLinks;

// The buttons of the window (start-up) and their release (shut-down).
void createEntryWindowButtons();
void freeEntryWindowButtons();

// Open at the current column: Add on a column without notes, Edit otherwise.
void openEntryWindow();
// Open to insert a new column before the current one.
void openEntryWindowInsert();
// Open to merge notes into the current column.
void openEntryWindowMerge();
// Shows the window in the mode already set in entryMode.
void showEntryWindow();
// Closes writing the entry column back; false when the window was not open.
bool closeEntryWindowCommit();
// Closes without writing.
void closeEntryWindowDiscard();
// The window's Undo: throws the changes away and opens again at the same column.
void undoEntryWindow();
// Redraws the window over the score where the current column now stands.
void redrawEntryWindow();

// With the window closed: writes theSong->entryColumn (filled by the caller, its owner the
// current measure) into the measure as Close and commit does in entryMode (Insert puts it
// before the current column), empties it, redraws the score and reports a shortage of memory.
// The column clipboard's Paste and the chord write-in use it.
void writeInEntryColumn();

// Clef switch: the window (when open) shows the other clef.
void switchEntryClef();
// Runs one note operation on the open window with everything it redraws; nothing when closed.
void runEntryOperation(bool (*operation)());
// The rest tool bar: a rest of the duration, the "dot" and the "plain" items.
void enterRestOperation(int duration);
void dotRestOperation();
void plainRestOperation();

// Column clipboard.
void copyColumnCommand();
void cutColumnCommand();
void pasteColumnCommand();

// An event that reached the score in Editor mode (keys and mouse of the note-entry table);
// true when it was taken.
bool entryScoreInput();
// While waiting: the cursor follows the pointer over the open window.
void entryFollowPointer();
// While waiting: a MIDI message from the input; a note-on toggles its pitch.
void entryMidiMessage(uint8_t status, uint8_t data1, uint8_t data2);

// Screen places of the open window (tests and the shell): left edge, and the staff's click
// area.
int entryWindowLeft();
constexpr int kEntryWindowWidth = 136;
