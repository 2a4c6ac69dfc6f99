// Quantisation of a clef's timed note events: starts and lengths snapped to grids, then notes
// cut into lengths the score can write, the pieces tied. Times are in ticks of 1/120 quarter
// note and always multiples of 15 (a thirty-second note).
#pragma once

#include <cstdint>

#include "sound/play_events.h"

// Working statuses after quantizeLengths: a note piece that ends its note, and one tied to the
// next piece; data1 is the key and delta the piece's length in ticks.
constexpr uint8_t kPieceEnds = 0xFE;
constexpr uint8_t kPieceTied = 0xFD;

// Grid values 4, 8, 16, 32 as ticks; 33 (the "?" duration grid) is a 15-tick grid with legato.
constexpr int kLegatoGrid = 33;
int gridTicks(int grid);

// The grid choices of the quantising dialogs, as shown and as grid values.
inline const char* const kGridTexts[5] = {"4", "8", "16", "32", "?"};
inline constexpr int kGrids[5] = {4, 8, 16, 32, kLegatoGrid};
// The choice that shows the grid value; fallback when none does.
int gridChoice(int grid, int fallback);

// A time in quarter notes as whole ticks (negative times as 0).
uint64_t ticksOf(float time);

// Rounds to the grid; an exact half goes up only when asked.
uint64_t snap(uint64_t ticks, uint64_t grid, bool halfUp);
// Largest writable length not above n (15 below 30), and the duration type of a length (9 for
// lengths not in the table).
int largestNotatable(uint64_t ticks);
int durationTypeOf(uint64_t ticks);

// Whether the user asked to stop (a key or mouse button waiting and the question answered
// Cancel); null never interrupts.
extern bool (*notationInterrupted)();

// Sets every event's time from the running sum of the deltas with note starts on the note-on
// grid and lengths (kept in the note-on's delta from here on) on the duration grid; measure
// marks at the measure ends. 1 if interrupted, 2 when memory ran out, else 0.
int quantizeStarts(EventList& events, int numerator, int denominator, int noteOnGrid,
                   int durationGrid, bool interruptible);
// Legato for the "?" grid, then every note cut at its measure end and into writable pieces.
// 1 if interrupted, 2 when memory ran out, else 0.
int quantizeLengths(EventList& events, bool legato, bool interruptible);
