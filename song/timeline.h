// Time within a measure: each clef has its own time line through the columns; triplet groups
// advance two thirds of their note length per column, exactly.
#pragma once

#include "song/measure.h"
#include "song/rational.h"

// One clef's time line, passed column by column from the measure's first. Time counts 96ths of
// a whole note: every duration and two thirds of one (a triplet's step) is a whole number of
// them, so the line adds integers and stays exact.
struct ClefLine {
    static constexpr int64_t kUnitsPerWhole = 96;

    int64_t time = 0;  // start of the next column with notes in the clef
    int64_t tripletAdvance = 0;
    int tripletLeft = 0;

    Rational wholeNotes() const { return Rational(time, kUnitsPerWhole); }

    // Moves past the column at node; remaining counts it and the columns after it.
    void pass(const FarListNode* node, int32_t remaining, int clef);
};

// The beat positions of a measure's columns in order, each found from the one before, so
// that a search through the measure does not walk from its start for every column.
class BeatWalk {
  public:
    explicit BeatWalk(const Measure& measure);
    bool done() const { return left_ <= 0; }
    FarListNode* node() const { return node_; }
    // beatPositionOf the column at the walk's place.
    Rational position() const;
    // The same in 96ths of a beat.
    int64_t positionUnits() const;
    void next();
    // A column was linked in just before the walk's place: the walk stands on it now (the
    // columns before it, and so the time lines, are the same).
    void steppedInBefore() {
        node_ = node_->prev;
        ++left_;
    }

  private:
    const Measure* measure_;
    ClefLine lines_[kClefCount];
    FarListNode* node_;
    int32_t left_;
};

// Time (whole notes) at which the column starts on the clef's time line.
Rational clefStartTime(const Measure& measure, const Column* column, int clef);
// Total time of the clef's time line in whole notes.
Rational clefTotalTime(const Measure& measure, int clef);
// 1 + start time x timeDenominator: integer part the beat from 1, fraction the part of a beat;
// 0 for a measure without columns or a column without notes.
Rational beatPositionOf(const Measure& measure, const Column* column);
// The same for the measure's current column.
Rational beatPosition(const Measure& measure);
// The clef's length in beats; a clef holding only one whole rest counts timeNumerator.
Rational clefLength(const Measure& measure, int clef);
bool isFullMeasureRest(const Measure& measure, int clef);
bool clefEmpty(const Measure& measure, int clef);
