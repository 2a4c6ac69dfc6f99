// What the note-entry tools do to the song's entry column and to the cursor, without drawing:
// the window (entry_window.h) wraps each of them in its screen updates. Each operation works on
// entryClef of theSong->entryColumn and returns true when it changed the column.
#pragma once

#include "edit/entry_state.h"
#include "song/column.h"
#include "song/note.h"

struct Song;
struct Measure;
struct Column;

// Half-line number of a place: 2 per line, the space below a line one more than the line.
int halfLineOf(StaffPosition position);
StaffPosition positionOfHalfLine(int halfLine);
StaffPosition positionOf(const Note& note);

// The white key at a place of the clef, 0 outside 0..127.
int naturalPitchAt(int clef, StaffPosition position);
// The natural pitch at the entry clef's cursor altered by the accidental in force there.
int cursorPitch();

// The note (not a rest) of the entry clef at the cursor, or null.
Note* noteAtCursor();

bool toggleNote();
bool setFinger(int finger);
bool raiseNote();
bool lowerNote();
bool toggleTie();
bool toggleTieAll();
bool toggleTriplet();
bool shorterNote();
bool longerNote();
bool shorterAll();
bool longerAll();
bool enterRest(int duration);
bool dotRest();
bool removeRest();
bool clearEntryClef();
// A note-on from a MIDI keyboard: toggles that pitch, spelled in the current key.
bool midiNote(int pitch);
// The right button on the staff: the note at the cursor, or the clef's rest when it is the
// clef's only entry or lies on the cursor's line.
bool removeAtCursor();

// Cursor movement in the entry clef; true when the cursor moved.
bool cursorUp();
bool cursorDown();
bool cursorToNoteAbove();
bool cursorToNoteBelow();
bool cursorToLetter(char letter);
// The place under a screen y inside the score area.
StaffPosition positionAtY(int y);
bool moveCursorTo(StaffPosition position);

// Window life, as far as the song is concerned. prepareEntry: the accidentals before the
// current column, the entry column from the current column (or empty), the mode and cursors.
void prepareEntry(Song& song);
// Whether prepareEntry took clashing notes out of the current column (they go back into it
// when the window is closed without writing), and a copy of them.
extern bool entryTookNotes;
extern Column takenFromColumn;
void restoreTakenNotes(Song& song);
// Writes the entry column back by the mode; false when nothing was to be written.
bool writeBackEntry(Song& song);
