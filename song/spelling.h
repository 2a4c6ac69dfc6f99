// How a note entered as a pitch is written: letter, accidental, octave, place on the staff and
// whether its accidental is printed, in the context of the key and of the column's chord.
#pragma once

#include "song/measure.h"
#include "song/note.h"

// Accidental the key signature gives a letter: kNoAccidental, kSharp or kFlat.
int keyAccidentalOf(int key, int step);
// Whether the pitch class belongs to the key's major scale.
bool inKey(int key, int pitch);
// Whether the written accidental is the one the key gives the letter (for an unaltered letter:
// none or natural).
bool agreesWithKey(int key, int step, int accidental);

// A new note for the pitch (128 = rest), spelled in the key, or in the chord's key when the
// chord context is a chord 0..23 whose key's scale holds the pitch; placed for the clef.
Note spellNote(int clef, int pitch, int duration, int key, int chordContext);
// The same, written over the note in place (its flags other than the derived ones are kept).
void spellInto(Note& note, int clef, int pitch, int duration, int key, int chordContext);
// Staff row, extra ledger lines and the on-line bit from step and octave.
void placeNote(Note& note, int clef);

// The accidentals in force while a measure is prepared: for each clef and each letter in each
// octave (indexed by its natural pitch), kNoAccidental, kSharp, kFlat or kNatural. A plain
// value, so that the entry window can keep the state before its column and go back to it:
//
//   AccidentalState before = prepareMeasure(measure, entryColumn);
//   AccidentalState trying = before;
//   trying.apply(note, clef, measure.key);  // the note as it would be written there
struct AccidentalState {
    uint8_t table[kClefCount][128];

    // The state at the start of a measure in the key: what the signature gives each letter.
    explicit AccidentalState(int key = kKeyCSharpSide);
    // The accidental in force for a natural pitch of the clef (kNoAccidental outside 0..127).
    int inForce(int clef, int naturalPitch) const;
    // The accidental rules for one note of the clef: whether its accidental is shown, and what
    // is in force for its letter and octave afterwards.
    void apply(Note& note, int clef, int key);
};

// Accidental rules, chord recognition and naming for every column before upTo (all when null);
// returns the accidentals in force where it stopped.
AccidentalState prepareMeasure(Measure& measure, const Column* upTo = nullptr);
// Spells every note of one clef again from its pitch, with each column's chord (or the last
// chord met) as context; fingers and ties stay.
void respellMeasure(Measure& measure, int clef);
