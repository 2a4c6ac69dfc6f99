// Sight-reading with a MIDI keyboard: the Tutor waits at each column of its measures until
// exactly the written notes are held, counts wrong keys, scores every measure and the trial.
#pragma once

#include <cstdint>

#include "sound/sound_driver.h"

struct Song;

struct SightReadCounters {
    int16_t keysHeld = 0;
    int16_t expected = 0;     // notes expected in the current column
    int16_t columnWrong = 0;  // wrong keys in the current column
    // Wide enough for a trial over 999 full measures.
    int32_t measureRight = 0;
    int32_t measureWrong = 0;
    int32_t trialRight = 0;
    int32_t trialWrong = 0;
    int16_t trial = 0;  // from 0; shown plus 1
    int16_t measureScore = 0;
    int16_t totalScore = 0;
};

// The command: returns when a computer key or a mouse button stopped it.
void sightRead(Song& song);

// The parts of the command, for whoever drives the input itself (a benchmark). begin is false
// when there is nothing to practise (or no MIDI input); poll handles at most one waiting MIDI
// message and tells whether there was one; finish ends what begin started.
bool sightReadBegin(Song& song);
bool sightReadPoll();
// One turn of the command's loop: a waiting message handled, or else the machine's wait for
// the next event (the timer, MIDI input, a key); false when a key or a click asked to stop.
bool sightReadStep();
void sightReadFinish();

// The pressed-key table and the counters of the running (or last) practice.
extern uint8_t sightReadPressed[128];
extern SightReadCounters sightReadCounters;

// The percentage right / (right + wrong), rounded; 0 when nothing was right.
int16_t sightReadPercent(int32_t right, int32_t wrong);

namespace shellActions {
// The Tutor's "Sight-Read" button: practises from the current measure, then shows its keys.
void tutorSightRead();
}  // namespace shellActions
