// The dialogs of the measure end, chord, label and lyric commands and the commands around
// them; set text mode for the song settings.
#pragma once

// The bar type 1..5 chosen in the Measure End dialog, 0 when cancelled.
int measureEndDialog();

struct ChordChoice {
    int root = -1;  // index into kChordRootTable, -1 when none was chosen
    int type = 0;   // index into kChordTypeTable
};
// The root and type chosen; false when cancelled.
bool chordCreationDialog(ChordChoice& choice);

// The text of the User Label dialog; false when cancelled. current and defaultLabel are shown
// as "Undefined" when empty. text receives at most 20 characters.
bool userLabelDialog(const char* current, const char* defaultLabel, char* text, int size);

// The text of the Measure Lyrics dialog (at most 55 characters); false when it was left with Esc
// or Cancel.
bool measureLyricsDialog(const char* current, char* text, int size);

void measureEndCommand();
void chordCreationCommand();
void userLabelCommand();
void measureLyricsCommand();
// From the song settings: the text mode 0..2 written above the staves.
void setTextMode(int mode);
