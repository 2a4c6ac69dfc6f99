/*
 * Drives the quantising steps and the whole notation of a clef with hand-written event lists. Raw
 * rows are turned into a list, the code under test changes it in place or writes it into the
 * fixture's song, and the result is reduced to values or text that can be compared whole. Where
 * both quantising steps run, starts come before lengths, because the second step reads the lengths
 * that the first leaves in the note-ons. The last test repeats one notation with ever later stops
 * and expects each measure to be either fully rewritten or untouched.
 */
#include "midi/notation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/quantize.h"
#include "song/test_support.h"

namespace notation_test {

// Builds an event list from (ticks since the previous event, status, data1, data2).
struct Raw {
    // Ticks are 120 to the quarter, so 30 is a sixteenth and 480 a 4/4 measure.
    uint32_t delta;
    uint8_t status;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// The cursor goes to the end before each insertion, so the rows keep their order and each delta
// counts from the row above. A list that already holds events is appended to, so free it first to
// start afresh.
void fill(EventList& events, const std::vector<Raw>& raws) {
    for (const Raw& raw : raws) {
        auto* event = farNew<PlayEvent>();
        event->delta = raw.delta;
        event->status = raw.status;
        event->data1 = raw.data1;
        event->data2 = raw.data2;
        events.toLast();
        events.insertAfterCursor(event);
    }
}

// Equality compares the times exactly. This works because quantised times are multiples of 15
// ticks, thus of 0.125 quarters, which a float holds without rounding.
struct Timed {
    float time;
    uint8_t status;
    uint8_t data1;
    uint32_t delta;
    bool operator==(const Timed&) const = default;
};
// GoogleTest prints mismatches through this. The status is in hex, and the stream goes back to
// decimal before the key and length.
std::ostream& operator<<(std::ostream& out, const Timed& t) {
    return out << "{" << t.time << " 0x" << std::hex << int(t.status) << std::dec << " "
               << int(t.data1) << " len " << t.delta << "}";
}

// The pieces and marks of a quantised list.
std::vector<Timed> pieces(const EventList& events) {
    std::vector<Timed> out;
    events.forEach([&](const PlayEvent* e) {
        // Plain note-ons are accepted beside finished pieces, so the same helper serves after
        // either quantising step.
        if (e->status == kPieceEnds || e->status == kPieceTied || e->status == MeasureEndMark ||
            ((e->status & 0xF0) == 0x90 && e->data2 > 0))
            out.push_back({e->time, e->status, e->data1, e->delta});
    });
    return out;
}

// One clef of a measure: columns with notes there, "pitch:type" ("R" for a rest, "~" tied).
std::string clefText(const Measure& measure, int clef) {
    std::string text;
    measure.columns.forEach([&](const Column* column) {
        if (!column->hasNotes(clef)) return;
        if (!text.empty()) text += " ";
        std::string chord;
        column->notes[clef].forEach([&](const Note* note) {
            if (!chord.empty()) chord += ",";
            chord += note->isRest() ? std::string("R") : std::to_string(note->pitch);
            // The number is the index of the length in the table of writable lengths: 3 is 60
            // ticks, 5 is 120, 7 is 240, 8 is 360 and 9 is 480.
            chord += ":" + std::to_string(note->duration) + (note->tie() ? "~" : "");
        });
        text += chord;
    });
    return text;
}

TEST(Quantize, SnapRoundsHalvesAsAskedAndLengthsHaveTheirTypes) {
    EXPECT_EQ(snap(14, 30, false), 0u);
    // 15 is exactly half of 30, so here the flag alone decides between 0 and 30.
    EXPECT_EQ(snap(15, 30, false), 0u);
    EXPECT_EQ(snap(15, 30, true), 30u);
    EXPECT_EQ(snap(16, 30, false), 30u);
    EXPECT_EQ(largestNotatable(29), 15);
    // Below the table the smallest entry is still given, and above it the largest.
    EXPECT_EQ(largestNotatable(5), 15);
    EXPECT_EQ(largestNotatable(150), 120);
    EXPECT_EQ(largestNotatable(1000), 480);
    EXPECT_EQ(durationTypeOf(45), 2);
    EXPECT_EQ(durationTypeOf(480), 9);
    EXPECT_EQ(durationTypeOf(720), 9);
    EXPECT_EQ(gridTicks(16), 30);
    // Dividing 480 by 33 would give 14, so the legato grid needs its own case.
    EXPECT_EQ(gridTicks(kLegatoGrid), 15);
    EXPECT_EQ(keyCodeOfSharps(-3), 11);
    EXPECT_EQ(keyCodeOfSharps(7), 7);
    EXPECT_EQ(keyCodeOfSharps(-8), -1);
}

class Notation : public SongFixture {
  protected:
    void TearDown() override {
        // The events were allocated by fill and stay in the list after a test, so they are
        // released here.
        freeEvents(events);
        SongFixture::TearDown();
    }
    EventList events;
};

TEST_F(Notation, StartsSnapDownAtHalvesLengthsUpAndAtLeastOneUnit) {
    // Start grid 16: 14, 15 and 16 ticks after the beat; duration grid 8: held 90 and 10.
    fill(events, {{14, 0x90, 60, 100},
                  {1, 0x90, 62, 100},
                  {1, 0x90, 64, 100},
                  {88, 0x80, 60},
                  {1, 0x90, 62, 0},
                  {1, 0x80, 64},  // each held 90
                  {28, 0x90, 65, 90},
                  {10, 0x80, 65}});  // at 134, held 10
    // Starts use a 30-tick grid, lengths a 60-tick one. Held 90 is one and a half units and goes
    // up to 120; held 10 would round to 0 and is raised to 60. Key 65, struck at 134, snaps to
    // time 1, ahead of the end of key 64 at 1.25, so it must also move back in the list.
    ASSERT_EQ(quantizeStarts(events, 4, 4, 16, 8, false), 0);
    std::vector<Timed> expected = {{0, 0x90, 60, 120},
                                   {0, 0x90, 62, 120},
                                   {0.25f, 0x90, 64, 120},
                                   {1, 0x90, 65, 60},
                                   {4, MeasureEndMark, 0, 0}};
    EXPECT_EQ(pieces(events), expected);
}

TEST_F(Notation, LongNotesAreCutIntoTiedWritableValues) {
    // 150 ticks, then 420 ticks, each the last group of its measure.
    fill(events, {{0, 0x90, 60, 100},
                  {150, 0x80, 60},
                  {330, MeasureEndMark},
                  {0, 0x90, 62, 100},
                  {420, 0x80, 62},
                  {60, MeasureEndMark}});
    // The longest writable value is taken from the end of the note: 150 gives 120 from tick 30 and
    // leaves 30 in front; 420 gives 360 from tick 540, time 4.5, and leaves 60.
    ASSERT_EQ(quantizeStarts(events, 4, 4, 32, 32, false), 0);
    ASSERT_EQ(quantizeLengths(events, false, false), 0);
    std::vector<Timed> expected = {{0, kPieceTied, 60, 30},     {0.25f, kPieceEnds, 60, 120},
                                   {4, MeasureEndMark, 0, 0},   {4, kPieceTied, 62, 60},
                                   {4.5f, kPieceEnds, 62, 360}, {8, MeasureEndMark, 0, 0}};
    EXPECT_EQ(pieces(events), expected);
}

TEST_F(Notation, LegatoFillsGapsOfShortNotes) {
    // Three eighths with sixteenth gaps, the last one staccato.
    fill(events, {{0, 0x90, 60, 100},
                  {30, 0x80, 60},
                  {30, 0x90, 62, 100},
                  {30, 0x80, 62},
                  {30, 0x90, 64, 100},
                  {30, 0x80, 64}});
    // Each note is held 30 ticks and the next starts 60 after it, so legato stretches the first
    // two to 60. The last has no following start and keeps 30. The input has no mark, so
    // quantizeStarts adds the one at 4.
    ASSERT_EQ(quantizeStarts(events, 4, 4, 16, kLegatoGrid, false), 0);
    ASSERT_EQ(quantizeLengths(events, true, false), 0);
    std::vector<Timed> expected = {{0, kPieceEnds, 60, 60},
                                   {0.5f, kPieceEnds, 62, 60},
                                   {1, kPieceEnds, 64, 30},
                                   {4, MeasureEndMark, 0, 0}};
    EXPECT_EQ(pieces(events), expected);
}

TEST_F(Notation, HalfNoteOnBeatFourIsTiedIntoTheNextMeasure) {
    // The note sounds from tick 360 to 600 and is cut at 480 into two quarters, leaving 360 ticks
    // of rest in each measure.
    fill(events,
         {{360, 0x90, 60, 100}, {120, MeasureEndMark}, {120, 0x80, 60}, {360, MeasureEndMark}});
    ASSERT_EQ(notateEvents(*song, events, kTreble, 16, 16, false), 0);
    ASSERT_GE(song->measureCount(), 2);
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kTreble), "R:8 60:5~");
    EXPECT_EQ(clefText(*song->gotoMeasure(1), kTreble), "60:5 R:8");
    EXPECT_EQ(song->gotoMeasure(0)->barType, kBarSingle);
    EXPECT_EQ(song->measureBuffer.count, 0);
}

TEST_F(Notation, GapsBecomeRestsEqualNotesAppearOnceOtherClefStays) {
    Column bass;
    ASSERT_TRUE(bass.addNote(kBass, 48, kWholeNote, kNoChord));
    Measure* first = song->currentMeasure();
    // Emptied first, so that the bass note is all the measure holds before the treble is written.
    first->deleteAllColumns();
    ASSERT_TRUE(first->insertColumn(bass));
    // Quarter, an eighth of silence, a doubled quarter, key of three flats.
    fill(events, {{0, KeySignatureMark, 0xFD},
                  {0, 0x90, 60, 100},
                  {120, 0x80, 60},
                  {60, 0x90, 62, 100},
                  {0, 0x90, 62, 100},
                  {120, 0x80, 62},
                  {0, 0x80, 62},
                  {180, MeasureEndMark}});
    // The second strike of 62 closes the first at zero ticks, and notes without length are passed
    // over, so one remains. The silence from 120 to 180 is 60 ticks, type 3; from 300 to 480 it is
    // 180, type 6. 0xFD is -3 as a signed byte.
    ASSERT_EQ(notateEvents(*song, events, kTreble, 16, 16, false), 0);
    Measure& measure = *song->gotoMeasure(0);
    EXPECT_EQ(clefText(measure, kTreble), "60:5 R:3 62:5 R:6");
    EXPECT_EQ(clefText(measure, kBass), "48:9");
    EXPECT_EQ(measure.key, 11);
    EXPECT_EQ(song->currentKey, 11);
}

TEST_F(Notation, TimeSignatureMarksSetTheMeasureAndItsLength) {
    fill(events, {{0, TimeSignatureMark, 3, 2},
                  {0, 0x90, 67, 100},
                  {360, 0x80, 67},
                  {0, MeasureEndMark},
                  {0, 0x90, 65, 100},
                  {360, 0x80, 65},
                  {0, MeasureEndMark}});
    // The mark's second number is a power of two, so 3 and 2 give 3/4, or 360 ticks, which the
    // note fills without a rest. The mark comes once, yet the second measure keeps the signature.
    ASSERT_EQ(notateEvents(*song, events, kBass, 16, 16, false), 0);
    EXPECT_EQ(song->gotoMeasure(0)->timeNumerator, 3);
    EXPECT_EQ(clefText(*song->gotoMeasure(0), kBass), "67:8");
    EXPECT_EQ(clefText(*song->gotoMeasure(1), kBass), "65:8");
    EXPECT_EQ(song->gotoMeasure(1)->timeNumerator, 3);
    EventList none;
    EXPECT_EQ(notateEvents(*song, none, kBass, 16, 16, false), 1);
}

// Measures of treble quarters 72 74 76 77 over a bass whole note 48.
void fillTwoClefs(Song& song, int measures) {
    for (int m = 0; m < measures; ++m) {
        if (m > 0) song.appendMeasureAfter();
        Measure& measure = *song.currentMeasure();
        int beat = 1;
        for (int pitch : {72, 74, 76, 77}) {
            Column column;
            column.addNote(kTreble, pitch, kQuarterNote, kNoChord);
            // The whole note shares the column of beat 1 instead of getting its own.
            if (beat == 1) column.addNote(kBass, 48, kWholeNote, kNoChord);
            measure.insertColumnAtBeat(column, Rational(beat++));
        }
    }
    // Notation starts at the song's current measure, so it has to be the first again.
    song.gotoMeasure(0);
}

int interruptAfter = -1;  // checks left before the notation is interrupted; -1 never
// Lets interruptAfter checks pass and stops at the next: with 2, the third check answers true. The
// counter then stands at -1, which turns it off and tells the test that the stop really happened.
bool countdown() {
    return interruptAfter >= 0 && interruptAfter-- == 0;
}

TEST_F(Notation, AClefThatStopsLeavesTheMeasuresItDidNotFinishAsTheyWere) {
    // Two bass halves a measure, written over three measures that hold both clefs.
    const std::vector<Raw> halves = {{0, 0x90, 43, 100},
                                     {240, 0x80, 43},
                                     {0, 0x90, 45, 100},
                                     {240, 0x80, 45},
                                     {0, MeasureEndMark}};
    std::vector<Raw> raws;
    for (int m = 0; m < 3; ++m) raws.insert(raws.end(), halves.begin(), halves.end());
    const std::string treble = "72:5 74:5 76:5 77:5";
    // Stopped by the user after each number of checks, or by memory running out after each
    // number of bytes; finished measures come first, the others keep their notes.
    bool stoppedHalfWay = false;
    for (int way = 0; way < 2; ++way) {
        for (int limit = 0; limit < 60; ++limit) {
            // The run before changed both song and events, so they are rebuilt for each limit, and
            // before memory is cut.
            song->newSong();
            fillTwoClefs(*song, 3);
            freeEvents(events);
            fill(events, raws);
            const std::size_t budget = platform::farHeapBudget();
            if (way == 0) {
                interruptAfter = limit;
                notationInterrupted = countdown;
            } else {
                leaveFarBytes(static_cast<std::size_t>(limit) * 48);
            }
            const int result = notateEvents(*song, events, kBass, 16, 16, true);
            // Hook and budget are put back first, so that neither can disturb the checks below or
            // the next round's setup.
            notationInterrupted = nullptr;
            platform::setFarHeapBudget(budget);
            // Read before the two lines below reset both signs.
            const bool stopped = way == 0 ? interruptAfter == -1 : farAllocFailed != 0;
            interruptAfter = -1;
            farAllocFailed = 0;
            int finished = 0;
            for (int m = 0; m < 3; ++m) {
                const Measure& measure = *song->gotoMeasure(m);
                const std::string bass = clefText(measure, kBass);
                EXPECT_EQ(clefText(measure, kTreble), treble) << way << " " << limit << " " << m;
                // Counting only while finished equals m demands an unbroken run from the first
                // measure. A rewritten measure behind an untouched one lands in the else branch
                // and fails there.
                if (bass == "43:7 45:7" && finished == m) {
                    ++finished;
                    // The halves share the columns of the treble's first and third beats.
                    Measure& written = *song->gotoMeasure(m);
                    ASSERT_EQ(written.columns.count, 5);
                    EXPECT_EQ(pitchesOf(*written.columns.itemAt(0), kBass), std::vector<int>{43});
                    EXPECT_EQ(pitchesOf(*written.columns.itemAt(2), kBass), std::vector<int>{45});
                } else {
                    EXPECT_EQ(bass, "48:9") << way << " " << limit << " measure " << m;
                }
            }
            EXPECT_EQ(song->measureBuffer.count, 0);
            EXPECT_EQ(result, stopped ? 1 : 0) << way << " " << limit;
            EXPECT_TRUE(stopped || finished == 3) << way << " " << limit;
            stoppedHalfWay = stoppedHalfWay || (finished > 0 && finished < 3);
        }
    }
    // Guards the test itself: without a stop between the first and last finished measure, the
    // mixed case would never have been checked.
    EXPECT_TRUE(stoppedHalfWay);
}

}  // namespace notation_test
