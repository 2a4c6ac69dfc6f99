/*
 * Works out when each column of a measure starts and how long a clef lasts. ClefLine::pass is the
 * one place where time advances: it adds a column's shortest duration, or two thirds of it inside
 * a triplet group. BeatWalk keeps a line for both clefs and moves through the measure once, while
 * the free functions walk from the first column on each call. Both ways must pass the columns in
 * order from the first, since a line remembers how much of a triplet group is left.
 */
#include "song/timeline.h"

namespace {

// The clef must have notes in this column, because the first note is read without a check.
int leadDuration(const Column* column, int clef) {
    return column->notes[clef].firstItem()->duration;
}

// Whether the column starts a triplet group: it and the next two columns with notes in the
// clef carry the clef's triplet flag, and the highest note of each has the first column's
// shortest duration.
bool startsTripletGroup(const FarListNode* node, int32_t remaining, int clef) {
    // The first column's own triplet flag is not tested here; pass does that before calling.
    auto* first = static_cast<const Column*>(node->item);
    int duration = first->shortestDuration(clef);
    if (leadDuration(first, clef) != duration) return false;
    int found = 0;
    // The remaining count, not the end of the links, bounds the walk. Columns without notes in
    // this clef are stepped over, so a bass column between treble triplets does not break the
    // group.
    for (node = node->next, --remaining; remaining > 0 && found < 2;
         node = node->next, --remaining) {
        auto* column = static_cast<const Column*>(node->item);
        if (!column->hasNotes(clef)) continue;
        if (!column->triplet(clef) || leadDuration(column, clef) != duration) return false;
        ++found;
    }
    return found == 2;
}

struct LengthUnits {
    int64_t of[kDurationTypes] = {};
    bool exact = true;
};

// Runs at compile time. An eighth is 96 / 8 = 12 units and its triplet step 8; the shortest type,
// 1/32, is 3 units with a step of 2.
constexpr LengthUnits makeLengthUnits() {
    LengthUnits units;
    for (int type = 0; type < kDurationTypes; ++type) {
        Rational length = durationLength(type);
        units.of[type] = length.num * ClefLine::kUnitsPerWhole / length.den;
        // Divisibility by 3 matters because pass takes two thirds of a length in integers.
        if (length.num * ClefLine::kUnitsPerWhole % length.den != 0 || units.of[type] % 3 != 0)
            units.exact = false;
    }
    return units;
}

constexpr LengthUnits kLengthUnits = makeLengthUnits();
// Stops the build if a duration type is added that the units cannot hold exactly, instead of
// letting positions drift.
static_assert(kLengthUnits.exact);

// A duration type's length on the time line; 0 for an unknown type, as durationLength.
int64_t lengthUnits(int type) {
    return type >= 0 && type < kDurationTypes ? kLengthUnits.of[type] : 0;
}

}  // namespace

void ClefLine::pass(const FarListNode* node, int32_t remaining, int clef) {
    auto* column = static_cast<const Column*>(node->item);
    if (!column->hasNotes(clef)) return;
    // An open group comes first, so its second and third columns are not tested as the start of
    // another group. A column without notes has already returned and uses up none of the group.
    if (tripletLeft > 0) {
        time += tripletAdvance;
        --tripletLeft;
    } else if (column->triplet(clef) && startsTripletGroup(node, remaining, clef)) {
        // For eighths this is 12 * 2 / 3 = 8, so three columns add 24 units, exactly a quarter.
        tripletAdvance = lengthUnits(column->shortestDuration(clef)) * 2 / 3;
        time += tripletAdvance;
        tripletLeft = 2;
    } else {
        time += lengthUnits(column->shortestDuration(clef));
    }
}

// Keeps a pointer to the measure, which must outlive the walk.
BeatWalk::BeatWalk(const Measure& measure)
    : measure_(&measure), node_(measure.columns.first), left_(measure.columns.count) {}

int64_t BeatWalk::positionUnits() const {
    auto* column = static_cast<const Column*>(node_->item);
    if (column->isEmpty()) return 0;
    // The treble line decides when both clefs have notes. beatPositionOf makes the same choice,
    // and the two must stay alike.
    int clef = column->hasNotes(kTreble) || !column->hasNotes(kBass) ? kTreble : kBass;
    // In 2/4 the second of three triplet eighths starts at 8 units, so this gives 96 + 8 * 4 =
    // 128, which is beat 4/3.
    return ClefLine::kUnitsPerWhole + lines_[clef].time * measure_->timeDenominator;
}

Rational BeatWalk::position() const {
    return Rational(positionUnits(), ClefLine::kUnitsPerWhole);
}

void BeatWalk::next() {
    // The lines must pass the column before node_ and left_ move on, since left_ still counts it.
    for (int clef = 0; clef < kClefCount; ++clef) lines_[clef].pass(node_, left_, clef);
    node_ = node_->next;
    --left_;
}

namespace {

// Walks the clef's time line; stop(column) ends the walk before the column when it returns true.
// Returns the time reached.
template <class Stop>
Rational walkClef(const Measure& measure, int clef, Stop stop) {
    ClefLine line;
    FarListNode* node = measure.columns.first;
    for (int32_t i = 0; i < measure.columns.count; ++i, node = node->next) {
        // Stopping before the pass gives the column's start, not its end. A column that is not in
        // the measure is never matched and yields the total time.
        if (stop(static_cast<const Column*>(node->item))) break;
        line.pass(node, measure.columns.count - i, clef);
    }
    return line.wholeNotes();
}

}  // namespace

Rational clefStartTime(const Measure& measure, const Column* column, int clef) {
    return walkClef(measure, clef, [&](const Column* c) { return c == column; });
}

Rational clefTotalTime(const Measure& measure, int clef) {
    return walkClef(measure, clef, [](const Column*) { return false; });
}

Rational beatPositionOf(const Measure& measure, const Column* column) {
    if (column == nullptr || column->isEmpty()) return Rational(0);
    int clef = column->hasNotes(kTreble) || !column->hasNotes(kBass) ? kTreble : kBass;
    return Rational(1) + clefStartTime(measure, column, clef) * Rational(measure.timeDenominator);
}

Rational beatPosition(const Measure& measure) {
    return beatPositionOf(measure, measure.columns.cursorItem());
}

bool isFullMeasureRest(const Measure& measure, int clef) {
    int withNotes = 0;
    bool wholeRest = false;
    measure.columns.forEach([&](const Column* column) {
        if (!column->hasNotes(clef)) return;
        ++withNotes;
        const Note* note = column->notes[clef].firstItem();
        // Overwritten by each column with notes, so it means something only together with the
        // count of exactly one.
        wholeRest =
            column->notes[clef].count == 1 && note->isRest() && note->duration == kWholeNote;
    });
    return withNotes == 1 && wholeRest;
}

Rational clefLength(const Measure& measure, int clef) {
    // In 3/4 a lone whole rest fills the bar and counts 3 beats, not the 4 its own length would
    // give.
    if (isFullMeasureRest(measure, clef)) return Rational(measure.timeNumerator);
    return clefTotalTime(measure, clef) * Rational(measure.timeDenominator);
}

bool clefEmpty(const Measure& measure, int clef) {
    bool empty = true;
    measure.columns.forEach(
        [&](const Column* column) { empty = empty && !column->hasNotes(clef); });
    return empty;
}
