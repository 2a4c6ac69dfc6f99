// The keyboard band at the bottom of the screen: the flat picture of all 88 keys or one of
// four 3D views, and the key decorations drawn on it: marks, the key pointer and pressed keys.
#pragma once

#include <cstdint>

#include "piano3d/key_positions.h"

// 0 the flat form (the start), 1 the 3D form; only Player and Tutor modes set it.
extern int16_t keyboard3D;

// Program-wide colours of the keyboard decorations.
struct KeyboardViewColours {
    int16_t trebleMarkFill = 10;
    int16_t trebleMarkOutline = 2;
    int16_t bassMarkFill = 11;
    int16_t bassMarkOutline = 3;
    int16_t fingerDigit = 0;
    int16_t pointer = 12;  // 13 from start-up on
    int16_t playbackMarkFill = 5;
    int16_t playbackMarkOutline = 4;  // 14 from start-up on
    int16_t bandBackground = 4;
};
extern KeyboardViewColours keyboardViewColours;

// What the keyboard view asks of the screens around it (the shell fills these; empty entries
// are skipped).
struct KeyboardViewHooks {
    void (*redrawTitleAndToolBar)() = nullptr;  // they take back rows 238..276
    void (*redrawLeftPanel)() = nullptr;
    bool (*tutorMode)() = nullptr;
    // Draws the key pointer sprite with its top-left at (x, y); when empty, a plain arrow
    // pointing down at the key is drawn instead.
    void (*drawPointerSprite)(int x, int y, int colour) = nullptr;
};
extern KeyboardViewHooks keyboardViewHooks;

// Puts the picture of the current form at its place.
void drawKeyboard();
// Switches between the flat and the 3D form (F7 "Zoom").
void toggleKeyboard3D();
// The view buttons: only in the 3D form and only while the view stays within 0..3.
void previousView();
void nextView();

// The mark table of the form shown: the current view's in the 3D form, else the flat one.
const KeyPositionTable& currentMarkTable();

// Key marks. One byte per MIDI note, 1 while a mark is drawn on that key; shared with the
// playback marks.
extern uint8_t keyMarkState[kTableNotes];
// Draws the 9 x 9 mark of a note at its table position, saving what lay under it, with a
// finger digit 1..5 when given; nothing for a note without a key or already marked.
void drawKeyMark(int note, const KeyPositionTable& table, int fill, int outline, int finger);
// Puts back what lay under a note's mark; nothing when it is not marked.
void eraseKeyMark(int note);

// The mark of one note of the column being entered (Editor): on draws it in the clef's
// colours with the note's finger digit, off removes it. Rests (128) are ignored.
void markKey(int note, int clef, int finger, bool on);

// The key a pointer shows for a staff position: its natural note moved by the key signature's
// sharp (+1, at most 127) or flat (-1, at least 0).
int pointerNote(int naturalNote, int keyAlteration);
// Draws (on) or removes (off) the key pointer over the note's key on the flat picture.
void showPointer(int note, bool on);

struct Measure;
struct SongSettings;
class PianoModel;

// The keys of the current score position (Player and Tutor): on the model of the form shown,
// every key sounding at the current column of the current measure is pressed, struck (held 0)
// or still held (held 1), and the band is redrawn at once.
void showCurrentKeys();
// The pressing part of showCurrentKeys on any model: the measure's current column decides.
// previous is the measure before it (null for the song's first), for ties into its first column.
void pressCurrentKeys(PianoModel& model, const Measure& measure, const Measure* previous,
                      const SongSettings& settings);
// Whether the note of that key in that clef of the measure's current column continues a tie
// from an earlier note (within the column's measure, or the previous measure's last columns).
bool tiedIntoCurrentColumn(const Measure& measure, const Measure* previous, int clef, int key);
