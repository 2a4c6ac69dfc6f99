// The score view: the window of 59 columns by 26 rows in which consecutive measures of the song
// stand side by side on one grand staff, its cursor column and horizontal scrolling, and the
// marker row (the screen's last pixel row) from which cursor movement reads the layout back.
//
// Drawing happens on page 1 and is copied to page 0. The cursor strip is drawn by exclusive-or;
// cursorLeft, cursorRight and the scrolls expect it removed (toggleCursor before and after).
#pragma once

#include <cstdint>

#include "song/rational.h"

class ScrollBar;
struct Measure;
struct Column;

struct ScoreView {
    int16_t measureColumn = 3;     // where the current measure begins (may be negative)
    int16_t cursorColumn = 3;      // xPos of the current column; the cursor strip stands there
    int16_t lastShownMeasure = 1;  // the measure number the view last showed (1-based)
};
extern ScoreView scoreView;

// The program's three modes, as the score view needs to know them.
enum class ScoreMode { Editor, Player, Tutor };

// What the score view asks of the screens around it; empty entries are skipped.
struct ScoreViewHooks {
    // The note-entry window: open test, close keeping its column, reopen.
    bool (*entryWindowOpen)() = nullptr;
    void (*closeEntryWindow)() = nullptr;
    void (*reopenEntryWindow)() = nullptr;
    // Puts the entry window's overlay back after the picture under it moved.
    void (*redrawEntryOverlay)() = nullptr;
    ScoreMode (*currentMode)() = nullptr;  // Editor when empty
};
extern ScoreViewHooks scoreViewHooks;

// The measure scroll bar (created by the shell at start-up; null before).
extern ScrollBar* measureScrollBar;

// Captures the cursor strip from an empty staff (start-up, after the screen opened).
void createScoreView();
void freeScoreView();

// Paints the staff background of the screen x range x1..x2 on the active page and clears the
// marker row under it.
void drawStaves(int x1, int x2);
// Full redraw around the current measure and column, with the cursor shown.
void redrawScore();
// Moves the view by n columns: content moves right (earlier measures come in) / left.
void scrollRight(int n);
void scrollLeft(int n);
// One column step, reading the marker row; may change the current measure and scroll.
void cursorLeft();
void cursorRight();
void cursorToMeasureStart();
void cursorToMeasureEnd();
// Makes measure number index (0-based) current and redraws.
void gotoMeasure(int32_t index);
// Draws or removes the cursor strip.
void toggleCursor();

// Whether the note of that key in that clef of the current column continues a tie from an
// earlier note; earlierXPos receives the earlier column's xPos when it does.
bool tiedFromEarlier(int clef, int key, int16_t* earlierXPos);
// The tie arcs that come into the measure from an earlier note (every measure but the first).
void drawTiesFromEarlier(Measure& measure, int clef);
