// The event builder: note timing, ties, triplets, rests, channel set-up, options and memory.
#include "sound/play_builder.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "song/test_support.h"

namespace play_builder_test {

// Duration codes as addNote takes them, not lengths: the tests expect code 5 to last 1.0 in event
// time, 7 to last 2.0 and 9 to last 4.0.
constexpr int kEighth = 3, kQuarter = 5, kHalf = 7, kWhole = 9;

// An event without its delta, so that the expected lists state only time and message. Times
// compare exactly, which works because values such as 0.125 and 2.125 have exact float forms; the
// triplet test, with its thirds, compares within a tolerance instead.
struct Sent {
    float time;
    int status, data1, data2;
    bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Sent& e) {
    return out << "{" << e.time << ", " << std::hex << e.status << std::dec << ", " << e.data1
               << ", " << e.data2 << "}";
}

class PlayBuilderTest : public SongFixture {
  protected:
    void TearDown() override {
        freeEvents(events);
        freeAttributes(attributes);
        SongFixture::TearDown();
    }

    // Appends a column to the current measure with the notes of one clef (pitch, duration,
    // tied), optionally flagged as a triplet.
    void column(int clef, std::vector<std::tuple<int, int, bool>> notes, bool triplet = false) {
        Column c;
        for (auto [pitch, duration, tied] : notes) {
            c.addNote(clef, pitch, duration, kNoChord);
            // The tie goes to the selected note, so this must directly follow the addNote it
            // belongs to.
            if (tied) c.selectedNote(clef)->setTie(true);
        }
        c.setTriplet(clef, triplet);
        Measure* m = song->currentMeasure();
        m->columns.toLast();
        m->insertColumn(c);
    }
    void newMeasure() { ASSERT_EQ(song->appendMeasureAfter(), 1); }

    int build(bool clamp = false, bool signatures = false, bool marks = false) {
        // The helpers above leave the last measure current, and the builder starts from the
        // current one, so go back to the first.
        song->gotoMeasure(0);
        return buildPlayEvents(*song, events, &attributes, 999, clamp, signatures, marks);
    }

    // The events after the channel set-up.
    std::vector<Sent> played() const {
        std::vector<Sent> out;
        events.forEach([&](const PlayEvent* e) {
            if ((e->status & 0xF0) == 0xB0 || (e->status & 0xF0) == 0xC0) return;
            out.push_back({e->time, e->status, e->data1, e->data2});
        });
        return out;
    }

    EventList events;
    AttributeList attributes;
};

// Both notes use key 60, so at 1.125 a release and a strike fall together. In the other order the
// velocity-0 note-on would end the new note at once. Channels and instruments are set from 1 and
// sent from 0: bass channel 3 gives 0xC2, treble instrument 5 gives program 4.
TEST_F(PlayBuilderTest, RepeatedKeyReleasesBeforeItStrikesAgain) {
    song->settings.bassChannel = 3;
    song->settings.trebleInstrument = 5;
    song->settings.bassVolume = 80;
    column(kTreble, {{60, kQuarter, false}});
    column(kTreble, {{60, kQuarter, false}});
    ASSERT_EQ(build(), 1);

    // Set-up first: bass program, treble program, bass volume, treble volume.
    std::vector<Sent> setup;
    for (int i = 0; i < 4; ++i) {
        const PlayEvent* e = events.itemAt(i);
        setup.push_back({e->time, e->status, e->data1, e->data2});
    }
    EXPECT_EQ(setup, (std::vector<Sent>{
                         {0, 0xC2, 0, 0}, {0, 0xC0, 4, 0}, {0, 0xB2, 7, 80}, {0, 0xB0, 7, 100}}));
    EXPECT_EQ(played(), (std::vector<Sent>{{0.125f, 0x90, 60, 100},
                                           {1.125f, 0x90, 60, 0},
                                           {1.125f, 0x90, 60, 100},
                                           {2.125f, 0x90, 60, 0}}));
    // Deltas in ticks: the lead-in of 15, then 120 per quarter.
    std::vector<uint32_t> deltas;
    events.forEach([&](const PlayEvent* e) { deltas.push_back(e->delta); });
    EXPECT_EQ(deltas, (std::vector<uint32_t>{0, 0, 0, 0, 15, 120, 0, 120}));
}

// Key 64 is tied from a half into a quarter: on at 0.125, off at 0.125 + 2 + 1 = 3.125, with no
// strike at 2.125. Key 60 has no tie and ends with its own column.
TEST_F(PlayBuilderTest, TiedNotesSoundOnceForTheirWholeLength) {
    song->settings.bassChannel = 0;
    column(kTreble, {{64, kHalf, true}, {60, kHalf, false}});
    column(kTreble, {{64, kQuarter, false}, {55, kQuarter, false}});
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(played(), (std::vector<Sent>{{0.125f, 0x90, 64, 100},
                                           {0.125f, 0x90, 60, 100},
                                           {2.125f, 0x90, 60, 0},
                                           {2.125f, 0x90, 55, 100},
                                           {3.125f, 0x90, 55, 0},
                                           {3.125f, 0x90, 64, 0}}));
}

// The first half is untied and ends at 2.125. The next starts a chain of half, quarter and
// quarter, 2 + 1 + 1 = 4 quarters, so it holds from 2.125 through the bar line at 4.125 to 6.125,
// where the last half strikes anew.
TEST_F(PlayBuilderTest, TieChainsAcrossTheBarLine) {
    song->settings.bassChannel = 0;
    column(kTreble, {{67, kHalf, false}});
    column(kTreble, {{67, kHalf, true}});
    newMeasure();
    column(kTreble, {{67, kQuarter, true}});
    column(kTreble, {{67, kQuarter, false}});
    column(kTreble, {{67, kHalf, false}});
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(played(), (std::vector<Sent>{{0.125f, 0x90, 67, 100},
                                           {2.125f, 0x90, 67, 0},
                                           {2.125f, 0x90, 67, 100},
                                           {6.125f, 0x90, 67, 0},
                                           {6.125f, 0x90, 67, 100},
                                           {8.125f, 0x90, 67, 0}}));
}

TEST_F(PlayBuilderTest, TripletOfEighthsLastsOneQuarter) {
    song->settings.bassChannel = 0;
    for (int i = 0; i < 3; ++i) column(kTreble, {{72 + i, kEighth, false}}, true);
    column(kTreble, {{76, kQuarter, false}});
    ASSERT_EQ(build(), 1);
    std::vector<Sent> got = played();
    ASSERT_EQ(got.size(), 8u);
    float third = 1.0f / 3;
    // Each eighth sounds a third of a quarter; the group ends exactly one quarter on.
    EXPECT_FLOAT_EQ(got[0].time, 0.125f);
    std::vector<std::pair<int, float>> ons, offs;
    for (const Sent& e : got) (e.data2 != 0 ? ons : offs).push_back({e.data1, e.time});
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ons[i].second, 0.125f + i * third, 1e-5) << i;
        EXPECT_EQ(ons[i].first, 72 + i);
    }
    for (const auto& [key, time] : offs) {
        if (key == 76) continue;
        // The key gives the note's place in the group: key 73 is the second, so it ends at 0.125 +
        // 2/3.
        EXPECT_NEAR(time, 0.125f + (key - 72 + 1) * third, 1e-5) << key;
    }
    // Compared exactly: rounding of the thirds must not shift what follows the group.
    EXPECT_EQ(ons[3], (std::pair<int, float>{76, 1.125f}));
}

TEST_F(PlayBuilderTest, EmptyAndWholeRestClefsAdvanceTheMeasureLength) {
    // 3/4: the treble holds only a whole rest, the bass is empty: the next measure starts
    // three quarters on. There the bass is empty again, so the measure lasts its full length
    // although the treble holds only a quarter.
    song->currentMeasure()->timeNumerator = 3;
    // The later measures get no numerator of their own, yet the second must last three quarters
    // for the bass note to start at 6.125, so this is set before newMeasure.
    song->currentTimeNumerator = 3;
    column(kTreble, {{kRestPitch, kWhole, false}});
    newMeasure();
    column(kTreble, {{60, kQuarter, false}});
    newMeasure();
    column(kBass, {{50, kQuarter, false}});
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(played(), (std::vector<Sent>{{3.125f, 0x90, 60, 100},
                                           {4.125f, 0x90, 60, 0},
                                           {6.125f, 0x91, 50, 100},
                                           {7.125f, 0x91, 50, 0}}));
}

// Both clefs hold notes that stop short of the 4/4 length. The next measure starts at 0.125 + 2,
// after the bass half, neither after the treble quarter nor after four quarters.
TEST_F(PlayBuilderTest, MeasureEndsWhereTheLongerClefEnds) {
    column(kTreble, {{60, kQuarter, false}});
    column(kBass, {{48, kHalf, false}});
    newMeasure();
    column(kTreble, {{62, kQuarter, false}});
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(played()[4], (Sent{2.125f, 0x90, 62, 100}));
}

TEST_F(PlayBuilderTest, SilentChannelsBuildNothing) {
    song->settings.trebleChannel = 0;
    song->settings.bassChannel = 0;
    column(kTreble, {{60, kQuarter, false}});
    // A recognisable event put in beforehand tells an untouched list from one that was cleared and
    // left empty.
    insertEvent(events, 5.0f, 0x90, 1, 2, Placement::Late);
    ASSERT_EQ(build(), 1);
    ASSERT_EQ(events.count, 1);  // left as it was
    EXPECT_EQ(events.firstItem()->data1, 1);
    EXPECT_EQ(attributes.count, 0);
}

// The music starts at 0 here. The clamp removes key 62 completely, as it would start at 4, the end
// of the measure. The third measure repeats key and time signature, so it brings no marks.
TEST_F(PlayBuilderTest, OptionsAddMarksAndClampWithoutLeadIn) {
    song->settings.bassChannel = 0;
    column(kTreble, {{60, kWhole, false}});
    column(kTreble, {{62, kQuarter, false}});  // beyond the 4/4 measure: cut by the clamp
    newMeasure();
    Measure* second = song->currentMeasure();
    second->key = 10;  // two flats
    second->timeNumerator = 3;
    column(kTreble, {{64, kQuarter, false}});
    newMeasure();  // an empty last measure gets no end mark
    song->currentMeasure()->key = 10;
    song->currentMeasure()->timeNumerator = 3;

    // Equal times: an early event inserted later goes first, so each end mark precedes the
    // note-off of its measure.
    ASSERT_EQ(build(true, true, true), 1);
    // Key code 10 becomes 8 - 10 = -2, stored in a byte as 0xFE; denominator 4 becomes power 2.
    // The signature marks precede the first note of their measure. With the bass off, the second
    // measure ends at 5 with its quarter, not at 7.
    EXPECT_EQ(played(), (std::vector<Sent>{{0, 0x90, 60, 100},
                                           {4, MeasureEndMark, 0, 0},
                                           {4, 0x90, 60, 0},
                                           {4, KeySignatureMark, 0xFE, 0},
                                           {4, TimeSignatureMark, 3, 2},
                                           {4, 0x90, 64, 100},
                                           {5, MeasureEndMark, 0, 0},
                                           {5, 0x90, 64, 0}}));

    ASSERT_EQ(build(), 1);  // without the clamp the extra quarter plays on
    EXPECT_EQ(played()[2], (Sent{4.125f, 0x90, 62, 100}));
}

TEST_F(PlayBuilderTest, AttributesHoldTempoAndChangesOnly) {
    song->settings.tempo = 132;
    column(kTreble, {{60, kQuarter, false}});
    newMeasure();
    newMeasure();
    song->currentMeasure()->key = 2;
    newMeasure();
    song->currentMeasure()->key = 2;
    song->currentMeasure()->timeNumerator = 6;
    song->currentMeasure()->timeDenominator = 8;
    ASSERT_EQ(build(), 1);

    std::vector<std::tuple<int, int, int, int, int, int>> got;
    attributes.forEach([&](const MeasureAttributes* a) {
        got.emplace_back(a->measureNumber, a->flags, a->tempo, a->key, a->numerator,
                         a->denominatorPower);
    });
    // Flags 7 is 1 + 2 + 4: the first measure gets all three values. Measure 2 changes nothing and
    // has no entry. Measure 4 repeats key 2, so only the time signature flag is set, and key and
    // tempo show their defaults of 0.
    EXPECT_EQ(got, (std::vector<std::tuple<int, int, int, int, int, int>>{
                       {1, 7, 132, 0, 4, 2}, {3, 2, 0, 2, 4, 2}, {4, 4, 0, 0, 6, 3}}));

    EXPECT_TRUE(findAttributesInForce(attributes, 2, MeasureAttributes::kTempo));
    EXPECT_EQ(attributes.cursorItem()->measureNumber, 1);
    // Entry 4 is nearer to measure 9 but holds no key, so the search goes on back to entry 3.
    EXPECT_TRUE(findAttributesInForce(attributes, 9, MeasureAttributes::kKey));
    EXPECT_EQ(attributes.cursorItem()->measureNumber, 3);
    EXPECT_EQ(findAttributes(attributes, 4, 0xFF), MeasureAttributes::kTimeSignature);
    EXPECT_EQ(findAttributes(attributes, 2, 0xFF), 0);
    EXPECT_TRUE(findFirstAttributes(attributes, MeasureAttributes::kKey));
    EXPECT_EQ(attributes.cursorItem()->measureNumber, 1);
}

// lastIndex counts from 0 while the attributes count from 1, so index 1 yields measure number 2.
// Time starts from the first measure built, not from the start of the song.
TEST_F(PlayBuilderTest, RangeStartsAtTheCurrentMeasureAndKeepsIt) {
    song->settings.bassChannel = 0;
    column(kTreble, {{60, kQuarter, false}});
    newMeasure();
    column(kTreble, {{62, kQuarter, false}});
    newMeasure();
    column(kTreble, {{64, kQuarter, false}});
    Measure* second = song->gotoMeasure(1);
    ASSERT_EQ(buildPlayEvents(*song, events, &attributes, 1, false, false, false), 1);
    EXPECT_EQ(played(), (std::vector<Sent>{{0.125f, 0x90, 62, 100}, {1.125f, 0x90, 62, 0}}));
    EXPECT_EQ(song->currentMeasure(), second);
    EXPECT_EQ(attributes.firstItem()->measureNumber, 2);
}

TEST_F(PlayBuilderTest, ShortageAsksForMemoryThenFailsWithEmptyLists) {
    for (int i = 0; i < 40; ++i) column(kTreble, {{60 + i % 12, kEighth, false}});
    int releases = 0;
    // A lambda without captures cannot reach the local counter, but it can use a static pointer to
    // it.
    static int* counter;
    counter = &releases;
    programHooks.releaseMemory = [] {
        ++*counter;
        return int16_t{0};
    };
    // Memory shrinks only now, after the columns exist, so the shortage hits the build.
    leaveFarBytes(600);
    EXPECT_EQ(build(), 0);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(attributes.count, 0);
}

// data1 only labels the events. Label 2 goes before 1, 3 after 1, and 4 before 2, which gives 4,
// 2, 1, 3 at time 1. The list is freed by hand, as this test has no fixture.
TEST(PlayEventsTest, PlacementOrdersEqualTimes) {
    EventList list;
    // Inserted in this order at time 1 (and neighbours at 0 and 2).
    insertEvent(list, 0.0f, 0x90, 0, 0, Placement::Late);
    insertEvent(list, 2.0f, 0x90, 9, 0, Placement::Early);
    insertEvent(list, 1.0f, 0x90, 1, 0, Placement::Late);
    insertEvent(list, 1.0f, 0x90, 2, 0, Placement::Early);
    insertEvent(list, 1.0f, 0x90, 3, 0, Placement::Late);
    insertEvent(list, 1.0f, 0x90, 4, 0, Placement::Early);
    insertEvent(list, 0.5f, 0x90, 5, 0, Placement::Late);
    std::vector<int> order;
    list.forEach([&](const PlayEvent* e) { order.push_back(e->data1); });
    // Early events first, the last inserted first; late ones after, the last inserted last.
    EXPECT_EQ(order, (std::vector<int>{0, 5, 4, 2, 1, 3, 9}));
    EXPECT_EQ(list.cursorItem()->data1, 5);
    freeEvents(list);
}

}  // namespace play_builder_test
