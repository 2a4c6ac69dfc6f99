// Notation drawing: how wide measures and columns are, and the grand-staff symbols drawn from
// the notation sprites, lines and arcs. Positions are in 8-pixel columns and rows of the score
// viewport; a column may be negative while a measure is partly scrolled out on the left.
#pragma once

#include <cstdint>

#include "song/song.h"

// Program-wide colours of the score.
struct NotationColours {
    int16_t paper = 15;
    int16_t ink = 0;
    int16_t staffLines = 0;
    int16_t text = 0;
};
extern NotationColours notationColours;

// Layout state carried from measure to measure while a run of measures is drawn; the score
// view sets it before each measure.
extern LayoutContext notationContext;

// Note forms.
constexpr int kHeadOnly = 0;
constexpr int kStemUp = 1;
constexpr int kStemDown = 2;
constexpr int kStemUpFlags = 3;
constexpr int kStemDownFlags = 4;

// A line in the ink colour, in pixels of the score viewport.
void inkLine(int x1, int y1, int x2, int y2);

// Width of a prepared measure in columns, for the context's previous key and time.
int16_t measureWidth(Measure& measure, const LayoutContext& context);
int columnWidth(const Column& column);
// Prepares a dirty measure and stores its width.
void prepareForDrawing(Measure& measure, const LayoutContext& context);

// Draws the measure with its left edge at column x and advances x past it; writes the layout
// markers of the measure and of its columns into the marker row of the active page.
void drawMeasure(Measure& measure, int& x);
// Places the measure's columns (their xPos) as drawMeasure would at column x, drawing nothing.
void placeMeasure(Measure& measure, int x, const LayoutContext& context);
// Draws one column at x, sets its xPos and advances x.
void drawColumn(Column& column, int& x);
// One clef of a column with its heads from column c and its accidentals just before it (the
// note-entry window's column).
void drawClefColumn(const Column& column, int clef, int c);
// The same without drawing.
void placeColumnOnly(Column& column, int& x);

void drawNote(const Note& note, int clef, int c, int form);
void drawAccidental(const Note& note, int c);
// A rest at the given row (its own row or one moved above the notes).
void drawRest(const Note& rest, int xPixels, int row);
void drawKeySignature(int key, int c);
void drawNaturals(int previousKey, int newKey, int c);
void drawTimeSignature(int numerator, int denominator, int c);
void drawBarLine(int barType, int c);
void drawBeams(Measure& measure, int clef);
void drawMeasureTies(const Measure& measure, int clef);

// Lower half of a tie arc between two screen x positions at a screen y (full-screen
// coordinates, drawn clipped to the score area).
void drawTieArc(int x1, int x2, int y);
// Screen y of a tie's centre for a note.
int tieCentreY(const Note& note);

// How many accidentals a key draws (0 for keys 0 and 8), and whether they are flats.
int keySignCount(int key);
// Whether naturals are drawn before a measure of key newKey after previousKey.
bool naturalsNeeded(bool firstMeasure, int previousKey, int newKey);
// Place of the i-th sign (from 1) of a key in the treble staff (score rows) and its variant.
struct SignPlace {
    int16_t y;
    bool onLine;
};
SignPlace keySignPlace(bool flats, int i);

// Diatonic number of a note (7 per octave), for the distance and second tests.
int diatonicNumber(const Note& note);
bool isSecond(const Note& a, const Note& b);

// Writes one marker pixel of the marker row on the active page; columns outside the
// visible score are skipped.
void putLayoutMarker(int column, int colour);
constexpr int kMarkerRow = 349;
constexpr int kMarkerMeasure = 1;
constexpr int kMarkerColumn = 8;
constexpr int kMarkerLeftEnd = 2;
constexpr int kMarkerRightEnd = 4;

// Writes a lyric or label above the staves at column x, cut on the left when x is negative.
void writeScoreTextAt(const FarTextString& text, int x);

// Three triplet columns of one clef: their first entries and xPos; beams what can be beamed
// (marking those columns) and writes the "3".
void drawTriplet(const Note* const* notes, const int* xPos, int clef, Column* const* columns);
