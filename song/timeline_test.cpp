/*
 * Checks the time lines against positions worked out by hand, in exact fractions. Each test
 * empties the song's current measure, appends columns with addColumn and asks for positions,
 * lengths or totals, with triplet groups, broken groups and columns of the other clef mixed in.
 * One test compares BeatWalk with beatPositionOf column by column, so the two ways of finding a
 * position cannot drift apart unnoticed.
 */
#include "song/timeline.h"
#include "song/test_support.h"

namespace timeline_test {

using TimelineTest = SongFixture;

// Appends one column and returns the measure's own column, found through the cursor that the
// insertion leaves on it. kRestPitch makes a rest, and a negative pitch leaves the column without
// notes.
Column* addColumn(Measure& measure, int clef, int pitch, int duration, bool triplet = false) {
    Column column;
    if (pitch == kRestPitch)
        column.addRest(clef, duration);
    else if (pitch >= 0)
        column.addNote(clef, pitch, duration, kNoChord);
    column.setTriplet(clef, triplet);
    measure.columns.toLast();
    measure.insertColumn(column);
    return measure.columns.cursorItem();
}

TEST_F(TimelineTest, TripletEighthsIn24StartOnThirdsAndEndOnBeatTwo) {
    Measure& measure = *song->currentMeasure();
    measure.deleteAllColumns();
    measure.timeNumerator = 2;
    measure.timeDenominator = 4;
    Column* columns[3];
    // Duration 3 is an eighth. As a triplet each takes 1/12 of a whole note, a third of a quarter
    // beat, so the three fill beat one exactly.
    for (int i = 0; i < 3; ++i) columns[i] = addColumn(measure, kTreble, 60 + 2 * i, 3, true);
    Column* after = addColumn(measure, kTreble, 67, 5);
    EXPECT_EQ(beatPositionOf(measure, columns[0]), Rational(1));
    EXPECT_EQ(beatPositionOf(measure, columns[1]), Rational(4, 3));
    EXPECT_EQ(beatPositionOf(measure, columns[2]), Rational(5, 3));
    EXPECT_EQ(beatPositionOf(measure, after), Rational(2));
    EXPECT_EQ(clefLength(measure, kTreble), Rational(2));
    // beatPosition reads the column under the cursor, so the cursor is moved back to the second
    // triplet first.
    measure.columns.findItem(columns[1]);
    EXPECT_EQ(beatPosition(measure), Rational(4, 3));
}

TEST_F(TimelineTest, TripletFlagsOutsideAGroupAdvanceNormally) {
    Measure& measure = *song->currentMeasure();
    measure.deleteAllColumns();
    // Only two flagged columns: no group.
    addColumn(measure, kTreble, 60, 3, true);
    addColumn(measure, kTreble, 62, 3, true);
    addColumn(measure, kTreble, 64, 3);
    // The flags are ignored without a third flagged column, so three full eighths count.
    EXPECT_EQ(clefTotalTime(measure, kTreble), Rational(3, 8));
    // A flagged group whose second column's lead note is longer: no group either.
    measure.deleteAllColumns();
    addColumn(measure, kTreble, 60, 3, true);
    addColumn(measure, kTreble, 62, 5, true);
    addColumn(measure, kTreble, 64, 3, true);
    // The quarter in the middle breaks the group: 1/8 + 1/4 + 1/8.
    EXPECT_EQ(clefTotalTime(measure, kTreble), Rational(1, 2));
    // Bass columns between treble triplets do not break the treble group.
    measure.deleteAllColumns();
    addColumn(measure, kTreble, 60, 3, true);
    Column* bass = addColumn(measure, kBass, 48, 5);
    addColumn(measure, kTreble, 62, 3, true);
    addColumn(measure, kTreble, 64, 3, true);
    // The three eighths still form a group, each 1/12, and the bass quarter adds nothing to the
    // treble line.
    EXPECT_EQ(clefTotalTime(measure, kTreble), Rational(1, 4));
    EXPECT_EQ(beatPositionOf(measure, bass), Rational(1));  // bass time line
}

TEST_F(TimelineTest, TheBeatWalkGivesEveryColumnsPositionWithTripletsInBothClefs) {
    Measure& measure = *song->currentMeasure();
    measure.deleteAllColumns();
    measure.timeNumerator = 3;
    measure.timeDenominator = 8;
    // The two groups interleave: the treble one takes the first, third and sixth columns and the
    // bass one the second, fourth and fifth. Each line must therefore keep its own count of what
    // is left in its group.
    addColumn(measure, kTreble, 60, 3, true);
    addColumn(measure, kBass, 48, 1, true);
    addColumn(measure, kTreble, 62, 3, true);
    addColumn(measure, kBass, 50, 1, true);
    addColumn(measure, kBass, 52, 1, true);
    addColumn(measure, kTreble, 64, 3, true);
    addColumn(measure, kBass, kRestPitch, 4);
    addColumn(measure, kTreble, 65, 1, true);  // a lone flag: no group
    addColumn(measure, -1, -1, 0);
    addColumn(measure, kTreble, 67, 5);
    int checked = 0;
    for (BeatWalk walk(measure); !walk.done(); walk.next(), ++checked) {
        auto* column = static_cast<const Column*>(walk.node()->item);
        EXPECT_EQ(walk.position(), beatPositionOf(measure, column)) << "column " << checked;
    }
    // Guards against a walk that ends early, which the comparisons inside the loop would not
    // notice.
    EXPECT_EQ(checked, measure.columns.count);
    // The treble before it adds up to 1/4 for the triplet and a full 1/16 for the lone flagged
    // note, so 1 + 5/16 * 8 = 7/2.
    EXPECT_EQ(beatPositionOf(measure, measure.columns.lastItem()), Rational(7, 2));
}

TEST_F(TimelineTest, ClefLengthsAndTheFullMeasureRest) {
    Measure& measure = *song->currentMeasure();
    measure.deleteAllColumns();
    measure.timeNumerator = 3;
    measure.timeDenominator = 4;
    addColumn(measure, kBass, kRestPitch, kWholeNote);
    addColumn(measure, kTreble, 60, 7);
    addColumn(measure, kTreble, 62, 6);
    addColumn(measure, -1, -1, 0);  // the editor's empty column
    EXPECT_EQ(clefLength(measure, kBass), Rational(3));
    EXPECT_TRUE(isFullMeasureRest(measure, kBass));
    // A half and a dotted quarter make 7/8 of a whole note, or 7/2 beats. Lengths are not cut to
    // the 3 beats of the measure.
    EXPECT_EQ(clefLength(measure, kTreble), Rational(7, 2));
    EXPECT_FALSE(clefEmpty(measure, kBass));
    EXPECT_EQ(beatPositionOf(measure, measure.columns.lastItem()), Rational(0));

    // A whole rest beside other bass content is counted as its length.
    addColumn(measure, kBass, 43, 5);
    // With a second bass column the rest loses its special meaning: 1 + 1/4 whole notes are 5
    // beats.
    EXPECT_EQ(clefLength(measure, kBass), Rational(5));
    measure.deleteAllColumns();
    EXPECT_TRUE(clefEmpty(measure, kTreble));
    EXPECT_EQ(beatPosition(measure), Rational(0));
}

TEST(DurationTest, LengthsAndReverseLookup) {
    EXPECT_EQ(durationLength(0), Rational(1, 32));
    EXPECT_EQ(durationLength(6), Rational(3, 8));
    // Type 10 is the last one; the types just outside the range, 11 and -1, have length 0.
    EXPECT_EQ(durationLength(10), Rational(3, 2));
    EXPECT_EQ(durationLength(11), Rational(0));
    EXPECT_EQ(durationLength(-1), Rational(0));
    // The round trip works only while no two types share a length.
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(durationTypeOfLength(durationLength(type)), type);
    EXPECT_EQ(durationTypeOfLength(Rational(1, 3)), -1);
}

}  // namespace timeline_test
