/*
 * Runs the measure editing functions on a song from the shared fixture and compares the beats,
 * pitches, bar types and cursor that result. A test grows the song with measures(), fills treble
 * staves with treble() and reads the outcome back with beats() and pitchesOf(). Cut and copy load
 * song->measureBuffer, which mergeMeasures and pasteMeasures take from and leave empty, so the
 * tests of those two copy first.
 */
#include "edit/measure_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hooks.h"
#include "song/test_support.h"
#include "song/timeline.h"

namespace measure_edit_test {

struct Entry {
    int pitch, duration;  // kRestPitch for a rest
    bool triplet = false;
};

class MeasureEdit : public SongFixture {
  protected:
    // Replaces the measure's columns: one column per entry of the treble, then the empty one.
    static void treble(Measure& m, const std::vector<Entry>& entries) {
        m.deleteAllColumns();
        for (const Entry& e : entries) {
            Column c;
            if (e.pitch == kRestPitch)
                c.addRest(kTreble, e.duration);
            else
                c.addNote(kTreble, e.pitch, e.duration, kNoChord);
            c.setTriplet(kTreble, e.triplet);
            m.columns.toLast();
            m.insertColumn(c);
        }
        Column empty;
        m.columns.toLast();
        m.insertColumn(empty);
    }
    // Beat positions (as text) of the columns with notes.
    static std::vector<std::string> beats(const Measure& m) {
        std::vector<std::string> out;
        m.columns.forEach([&](const Column* c) {
            if (c->isEmpty()) return;
            const Rational b = beatPositionOf(m, c);
            out.push_back(std::to_string(b.num) + "/" + std::to_string(b.den));
        });
        return out;
    }
    // Extends the song's single measure to n measures. Each appended measure becomes the current
    // one, so the next round closes it, while the last stays open. The cursor ends on measure 0.
    void measures(int n) {
        for (int i = 1; i < n; ++i) {
            song->currentMeasure()->barType = kBarSingle;
            ASSERT_EQ(song->appendMeasureAfter(), 1);
        }
        song->gotoMeasure(0);
    }
};

TEST_F(MeasureEdit, MergeFillsAGapWithARestSoTheLaterColumnKeepsItsBeat) {
    Measure& s = *song->currentMeasure();
    treble(s, {{60, kQuarterNote}, {62, kHalfNote}});
    Measure b(s);
    treble(b, {{67, kDottedQuarter}, {69, kEighthNote}});
    ASSERT_TRUE(mergeMeasureClef(s, b, kTreble));
    // The dotted quarter lasts a beat and a half, so the eighth starts at 1 + 3/2 = 5/2, inside
    // the half note that starts at 2/1.
    EXPECT_EQ(beats(s), (std::vector<std::string>{"1/1", "2/1", "5/2"}));
    // The half note's column got an eighth rest beside it.
    const Column* second = s.columns.itemAt(1);
    EXPECT_EQ(pitchesOf(*second, kTreble), (std::vector<int>{kRestPitch, 62}));
    // The shortest duration sets where the next column stands: the eighth rest puts it at 2 + 1/2,
    // where the half note alone would push it to beat 4.
    EXPECT_EQ(second->shortestDuration(kTreble), kEighthNote);
}

TEST_F(MeasureEdit, MergeKeepsATripletGroupOnItsThirds) {
    Measure& s = *song->currentMeasure();
    treble(s, {{60, kQuarterNote}, {62, kQuarterNote}});
    Measure b(s);
    treble(b, {{72, kEighthNote, true}, {74, kEighthNote, true}, {76, kEighthNote, true}});
    ASSERT_TRUE(mergeMeasureClef(s, b, kTreble));
    // Three triplet eighths share one beat, so they step by 1/3 and end at 2/1, where the second
    // quarter note already stands.
    EXPECT_EQ(beats(s), (std::vector<std::string>{"1/1", "4/3", "5/3", "2/1"}));
    EXPECT_EQ(pitchesOf(*s.columns.itemAt(0), kTreble), (std::vector<int>{72, 60}));
}

TEST_F(MeasureEdit, CutOfTheBassKeepsTheTrebleAndBuffersTheBassWithoutLyric) {
    measures(3);
    for (int i = 0; i < 3; ++i) {
        Measure& m = *song->gotoMeasure(i);
        treble(m, {{64, kHalfNote}});
        m.columns.firstItem()->addNote(kBass, 48, kHalfNote, kNoChord);
        m.setLyric("la");
    }
    song->gotoMeasure(2);
    ASSERT_EQ(cutMeasures(*song, 0, 1, kBass), 0);
    EXPECT_EQ(song->measureIndex(song->currentMeasure()), 2);
    ASSERT_EQ(song->measureBuffer.count, 2);
    song->measureBuffer.forEach([](const Measure* m) {
        EXPECT_EQ(pitchesOf(*m->columns.firstItem(), kBass), (std::vector<int>{48}));
        EXPECT_TRUE(pitchesOf(*m->columns.firstItem(), kTreble).empty());
        EXPECT_STREQ(m->lyric.text(), "");
    });
    for (int i = 0; i < 3; ++i) {
        const Column& c = *song->gotoMeasure(i)->columns.firstItem();
        // Measure 2 lies outside the cut range 0 to 1 and so keeps its bass note.
        EXPECT_EQ(pitchesOf(c, kBass).size(), i == 2 ? 1u : 0u) << i;
        EXPECT_EQ(pitchesOf(c, kTreble), (std::vector<int>{64})) << i;
        EXPECT_STREQ(song->gotoMeasure(i)->lyric.text(), "la");
    }
}

TEST_F(MeasureEdit, MergePastTheLastMeasurePastesTheRestBeforeANewOpenOne) {
    measures(2);
    treble(*song->gotoMeasure(0), {{60, kWholeNote}});
    treble(*song->gotoMeasure(1), {{62, kWholeNote}});
    ASSERT_EQ(copyMeasures(*song, 0, 1, kBothClefs), 0);
    // Onto the last, open measure: the first buffered measure merges, the second is pasted.
    song->gotoMeasure(1);
    ASSERT_EQ(mergeMeasures(*song, 1), 0);
    // The two old measures, the pasted one and a new open one make four.
    ASSERT_EQ(song->measureCount(), 4);
    EXPECT_EQ(song->measureIndex(song->currentMeasure()), 1);
    EXPECT_EQ(pitchesOf(*song->gotoMeasure(1)->columns.firstItem(), kTreble),
              (std::vector<int>{62, 60}));
    EXPECT_EQ(song->gotoMeasure(1)->barType, kBarSingle);
    EXPECT_EQ(pitchesOf(*song->gotoMeasure(2)->columns.firstItem(), kTreble),
              (std::vector<int>{62}));
    EXPECT_EQ(song->gotoMeasure(3)->barType, kBarOpen);
    EXPECT_TRUE(song->gotoMeasure(3)->columns.firstItem()->isEmpty());
    EXPECT_EQ(song->measureBuffer.count, 0);
}

TEST_F(MeasureEdit, APasteOutOfMemoryStopsWithWholeMeasuresAndAnEmptyBuffer) {
    measures(2);
    treble(*song->gotoMeasure(0), {{60, kQuarterNote}, {62, kQuarterNote}});
    ASSERT_EQ(copyMeasures(*song, 0, 1, kBothClefs), 0);
    leaveFarBytes(4000);
    // Far more copies are asked for than 4000 bytes can hold, so the paste stops partway and
    // answers 1.
    EXPECT_EQ(pasteMeasures(*song, 999), 1);
    EXPECT_EQ(farAllocFailed, 0);
    EXPECT_EQ(song->measureBuffer.count, 0);
    const int32_t count = song->measureCount();
    EXPECT_GT(count, 2);
    // A count below the limit shows that memory, not kMaxMeasures, ended the paste.
    EXPECT_LT(count, kMaxMeasures);
    song->measures.forEach([](const Measure* m) { EXPECT_GE(m->columns.count, 1); });
}

TEST_F(MeasureEdit, InsertStopsAtTheMeasureLimit) {
    measures(kMaxMeasures - 2);
    song->gotoMeasure(5);
    // Five measures are asked for but there is room for two, and the call still answers 0.
    EXPECT_EQ(insertMeasures(*song, 5), 0);
    EXPECT_EQ(song->measureCount(), kMaxMeasures);
    EXPECT_EQ(song->measureIndex(song->currentMeasure()), 5);
    EXPECT_EQ(song->currentMeasure()->barType, kBarSingle);
}

}  // namespace measure_edit_test
