// The codes every Part of the program shares: pitches, note letters, accidentals, octaves,
// duration types and their lengths, key signatures, bar types, text modes and chord codes.
#pragma once

#include <cstdint>

#include "song/rational.h"

constexpr int kClefCount = 2;
constexpr int kTreble = 0;
constexpr int kBass = 1;

// Pitch: a MIDI note number 0..127, middle C 60; 128 marks a rest.
constexpr int kRestPitch = 128;
constexpr int kMiddleC = 60;
constexpr int kLowestKey = 21;
constexpr int kHighestKey = 108;

// Note letters (step).
constexpr int16_t kStepC = 0;
constexpr int16_t kStepD = 1;
constexpr int16_t kStepE = 2;
constexpr int16_t kStepF = 3;
constexpr int16_t kStepG = 4;
constexpr int16_t kStepA = 5;
constexpr int16_t kStepB = 6;
constexpr int16_t kNoStep = 7;

constexpr int16_t kNoAccidental = 0;
constexpr int16_t kSharp = 1;
constexpr int16_t kFlat = 2;
constexpr int16_t kNatural = 3;

// Semitone of a letter above C (0 for anything that is not a letter).
constexpr int semitoneOfStep(int step) {
    constexpr int semitones[7] = {0, 2, 4, 5, 7, 9, 11};
    return step >= 0 && step < 7 ? semitones[step] : 0;
}

// Letter of a natural (white-key) pitch class, kNoStep for a black key.
constexpr int stepOfPitchClass(int pitchClass) {
    constexpr int steps[12] = {0, kNoStep, 1, kNoStep, 2, 3, kNoStep, 4, kNoStep, 5, kNoStep, 6};
    return steps[((pitchClass % 12) + 12) % 12];
}

constexpr bool isBlackKey(int pitchClass) {
    return stepOfPitchClass(pitchClass) == kNoStep;
}

// Octave number of a natural pitch: middle C's octave is 1, the one below it -1; no octave 0.
constexpr int octaveOfNatural(int naturalPitch) {
    return naturalPitch < kMiddleC ? (naturalPitch - 71) / 12 : (naturalPitch - 48) / 12;
}

// Natural pitch of a letter in an octave (the inverse of octaveOfNatural).
constexpr int naturalPitchOf(int step, int octave) {
    return 12 * octave + semitoneOfStep(step) + (octave <= 0 ? 60 : 48);
}

// Duration types 0..10: thirty-second .. dotted whole; even types from 2 are dotted.
constexpr int kDurationTypes = 11;
constexpr int16_t kThirtySecondNote = 0;
constexpr int16_t kSixteenthNote = 1;
constexpr int16_t kDottedSixteenth = 2;
constexpr int16_t kEighthNote = 3;
constexpr int16_t kDottedEighth = 4;
constexpr int16_t kQuarterNote = 5;
constexpr int16_t kDottedQuarter = 6;
constexpr int16_t kHalfNote = 7;
constexpr int16_t kDottedHalf = 8;
constexpr int16_t kWholeNote = 9;
constexpr int16_t kDottedWhole = 10;
constexpr int16_t kLongestDuration = kDottedWhole;

constexpr bool isDotted(int type) {
    return type >= kDottedSixteenth && type <= kDottedWhole && type % 2 == 0;
}

// Length in whole notes; 0 for an unknown type.
constexpr Rational durationLength(int type) {
    constexpr Rational lengths[kDurationTypes] = {
        {1, 32}, {1, 16}, {3, 32}, {1, 8}, {3, 16}, {1, 4}, {3, 8}, {1, 2}, {3, 4}, {1, 1}, {3, 2}};
    return type >= 0 && type < kDurationTypes ? lengths[type] : Rational(0);
}

// The duration type of an exact length, -1 when none has it.
constexpr int durationTypeOfLength(Rational length) {
    for (int type = 0; type < kDurationTypes; ++type)
        if (durationLength(type) == length) return type;
    return -1;
}

// Key signatures 0..15: 0 C (sharp side), 1..7 sharps (G .. C#), 8 C (flat side), 9..15 flats
// (F .. Cb).
constexpr int kKeyCount = 16;
constexpr int kKeyCSharpSide = 0;
constexpr int kKeyCFlatSide = 8;

constexpr bool isSharpSide(int key) {
    return key < 8;
}
// Signed number of accidentals: sharps positive, flats negative.
constexpr int keyAccidentalCount(int key) {
    return key < 8 ? key : 8 - key;
}

// How a measure ends.
constexpr int16_t kBarOpen = 0;
constexpr int16_t kBarSingle = 1;
constexpr int16_t kBarDouble = 2;
constexpr int16_t kBarFinal = 3;
constexpr int16_t kBarRepeatFrom = 4;
constexpr int16_t kBarRepeatTo = 5;

// What is written above the staves.
constexpr int16_t kTextNone = 0;
constexpr int16_t kTextChordLabels = 1;
constexpr int16_t kTextLyrics = 2;

// Chord codes: 0..11 major on C..B, 12..23 minor on the same roots, 24 too few pitch classes,
// 25 no chord.
constexpr int kChordTooFew = 24;
constexpr int kNoChord = 25;
constexpr bool isChord(int code) {
    return code >= 0 && code < 24;
}

constexpr int16_t kTriad = 0;
constexpr int16_t kSeventh = 1;
constexpr int16_t kSixth = 2;
constexpr int16_t kMajorSeventh = 3;
constexpr int16_t kAugmented = 4;
constexpr int16_t kDiminished = 5;

constexpr int kMaxMeasures = 999;
// Longest lyric or label the model keeps (the file reader's 80-byte buffer less the zero).
constexpr int kMaxTextLength = 79;
