// The sequencer on the virtual clock: event times in timer interrupts, the hooks, measure
// tracking, stopping, damaged images and the timer restored afterwards.
#include "sound/sequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/machine_setup.h"

namespace sequencer_test {

// What the recording driver's hooks saw during one play. The fixture replaces it before each test,
// so nothing carries over from one test to the next.
struct Record {
    std::vector<std::vector<uint32_t>> sent;  // status, data1, data2, raw interrupts
    std::vector<std::pair<int, int>> notes;
    std::vector<uint32_t> measures;  // raw interrupts when the hook ran
    std::vector<std::string> errors;
    std::vector<std::string> calls;
    // Negative means no stop. Otherwise it counts down: with 2, two tests answer 0, the third
    // answers 27, and the counter is then -1, so later tests answer 0 again.
    int stopAfter = -1;  // stop tests answered before stopping
};
// The driver's lambdas capture nothing, so what they record has to live at namespace scope.
Record rec;

// Builds a driver that plays nothing and writes down each call. Sent events and measure starts are
// stamped with the raw interrupt count, which lets the tests state times in whole interrupts.
SoundDriver recordingDriver() {
    SoundDriver d;
    d.reportError = [](const char* text) { rec.errors.emplace_back(text); };
    d.beginPlay = [] { rec.calls.emplace_back("beginPlay"); };
    d.endPlay = [] { rec.calls.emplace_back("endPlay"); };
    d.startMidiIn = [] { rec.calls.emplace_back("startMidiIn"); };
    d.stopMidiIn = [] { rec.calls.emplace_back("stopMidiIn"); };
    d.beginStopPrompt = [] { rec.calls.emplace_back("beginStopPrompt"); };
    d.endStopPrompt = [] { rec.calls.emplace_back("endStopPrompt"); };
    d.silence = [] { rec.calls.emplace_back("silence"); };
    d.sendMidi = [](int16_t status, int16_t d1, int16_t d2) {
        rec.sent.push_back({static_cast<uint32_t>(status), static_cast<uint32_t>(d1),
                            static_cast<uint32_t>(d2), sequencerTiming.rawCount.load()});
    };
    d.noteHook = [](int16_t key, int16_t velocity) { rec.notes.emplace_back(key, velocity); };
    d.measureHook = [] { rec.measures.push_back(sequencerTiming.rawCount.load()); };
    // The value 27 differs from the sequencer's own results 0 and 1, so a test can tell that this
    // very answer was passed through.
    d.stopRequested = [] {
        if (rec.stopAfter < 0) return int16_t{0};
        return rec.stopAfter-- == 0 ? int16_t{27} : int16_t{0};
    };
    return d;
}

class SequencerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        platform::configureMachine(platform::MachineConfig{});
        rec = Record{};
        // Taken before playing, for comparison with the vector that is in place afterwards.
        bios = platform::getVector(8);
    }
    void TearDown() override {
        freeEvents(events);
        freeAttributes(attributes);
    }

    // The release is a note-on with velocity 0. It is placed early and the start late, so where
    // one note ends as another begins, the release comes first in the list.
    void note(float time, int key, float length, uint8_t status = 0x90) {
        insertEvent(events, time, status, static_cast<uint8_t>(key), 100, Placement::Late);
        insertEvent(events, time + length, status, static_cast<uint8_t>(key), 0, Placement::Early);
    }
    // The deltas are worked out here, after the test's last insertion, because the list is written
    // out as an image straight afterwards.
    int16_t play(uint16_t first = 1) {
        computeDeltas(events);
        return playEventList(recordingDriver(), events, &attributes, first);
    }
    // Channel messages sent, without the reset that follows every play.
    std::vector<std::vector<uint32_t>> notesSent() const {
        std::vector<std::vector<uint32_t>> out;
        // The mask drops the channel and keeps velocity 0 messages, so releases count as well as
        // starts.
        for (const auto& s : rec.sent)
            if ((s[0] & 0xF0) == 0x90) out.push_back(s);
        return out;
    }

    EventList events;
    AttributeList attributes;
    platform::FarVector bios;
};

TEST_F(SequencerTest, EventsFollowTheTimerAndHooksSeeThem) {
    // Tempo 100: a tick is 5 ms, a quarter 600 ms = 72 timer interrupts of 8.334 ms.
    setMeasureTempo(attributes, 1, 100);
    note(0, 60, 1);
    note(1, 64, 0.5f);
    ASSERT_EQ(play(), 0);
    auto sent = notesSent();
    ASSERT_EQ(sent.size(), 4u);
    // An event at tick 0 goes out before the first interrupt has been counted.
    EXPECT_EQ(sent[0][0], 0x90u);
    EXPECT_EQ(sent[0][3], 0u);
    // Released at 120 ticks: the first interrupt whose 8334 us add up past 600 000 us.
    EXPECT_EQ(sent[1], (std::vector<uint32_t>{0x90, 60, 0, 72}));
    EXPECT_EQ(sent[2], (std::vector<uint32_t>{0x90, 64, 100, 72}));
    // One and a half quarters are 180 ticks or 900 000 us. After 107 interrupts 891 738 us have
    // passed, after 108 it is 900 072.
    EXPECT_EQ(sent[3][3], 108u);
    EXPECT_EQ(rec.notes,
              (std::vector<std::pair<int, int>>{{60, 100}, {60, 0}, {64, 100}, {64, 0}}));
    // After playing: every channel reset, then silence, and the timer as it was.
    EXPECT_EQ(rec.calls,
              (std::vector<std::string>{"beginPlay", "startMidiIn", "beginStopPrompt",
                                        "endStopPrompt", "stopMidiIn", "silence", "endPlay"}));
    // Four note messages, then two controller messages on each of the 16 channels, 36 in all.
    EXPECT_EQ(rec.sent.size(), 4u + 16u * 2u);
    EXPECT_EQ(platform::getVector(8).handler, bios.handler);
}

TEST_F(SequencerTest, MeasuresAreCountedFromTheFirstMeasureAtTheirTempo) {
    // 4/4 at tempo 100 is 288 interrupts; from measure 3 on, 3/4 at tempo 200: 108.
    setMeasureTempo(attributes, 1, 100);
    // The denominator is given as a power of two: 2 means quarters.
    setMeasureTimeSignature(attributes, 1, 4, 2);
    setMeasureTempo(attributes, 3, 200);
    setMeasureTimeSignature(attributes, 3, 3, 2);
    note(0, 60, 12);
    // A quarter at tempo 100 takes 7200 / 100 = 72 interrupts, and four of them make 288. In 3/4
    // at tempo 200 it is 3 * 36 = 108.
    EXPECT_EQ(rawInterruptsPerMeasure(4, 4, 100), 288u);
    // Play starts in measure 2, which has no attributes of its own and keeps those of measure 1.
    // The first hook call therefore marks the start of measure 3, where the new tempo and
    // signature take over.
    ASSERT_EQ(play(2), 0);
    ASSERT_GE(rec.measures.size(), 2u);
    EXPECT_EQ(rec.measures[0], 288u);
    EXPECT_EQ(rec.measures[1], 288u + 108u);
    // The last tempo stays in the shared timing after the play: 60 000 000 us / 200 / 120 ticks =
    // 2500 us.
    EXPECT_EQ(sequencerTiming.microsPerTick.load(), 2500u);
}

TEST_F(SequencerTest, StopLeavesAtOnceAndRestoresTheTimer) {
    // The note lasts 100 quarters, far longer than the test waits, so the play can end early
    // through the stop test alone.
    note(0, 60, 100);
    rec.stopAfter = 50;
    EXPECT_EQ(play(), 27);
    auto sent = notesSent();
    ASSERT_EQ(sent.size(), 1u);  // the note-off never came; the reset silences it
    // 51 stop tests have run in fewer than ten interrupts: the loop asks several times between one
    // interrupt and the next.
    EXPECT_LT(sequencerTiming.rawCount.load(), 10u);
    EXPECT_EQ(platform::getVector(8).handler, bios.handler);
    EXPECT_EQ(rec.calls.back(), "endPlay");
}

TEST_F(SequencerTest, DamagedImagesAreReportedAndNothingPlays) {
    const uint8_t track[] = {0, 0x90, 60, 100, 0x81};  // the delta after the event runs out
    // In turn: a wrong chunk name, a header length other than 6, a header that ends before its
    // division, two tracks announced with one present, and a track announcing 256 bytes with none
    // behind it. A null error marks the image that still plays.
    struct Case {
        std::vector<uint8_t> image;
        const char* error;
        int16_t result;
    } cases[] = {
        {{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 1, 0, 1, 0, 120}, "Invalid header", 1},
        {{'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 1, 0, 1, 0, 120}, "Invalid header", 1},
        {{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1}, "Invalid header", 1},
        {{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 120, 'M', 'T', 'r', 'k', 0, 0, 0, 0},
         "Invalid track header",
         1},
        {{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 120, 'M', 'T', 'r', 'k', 0, 0, 1, 0},
         "Invalid track header",
         1},
        // A track cut short ends where its data end.
        {{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0,        1,        0,        1,        0,       120,
          'M', 'T', 'r', 'k', 0, 0, 0, 5, track[0], track[1], track[2], track[3], track[4]},
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        rec = Record{};
        int16_t result =
            playMidiImage(recordingDriver(), c.image.data(), c.image.size(), nullptr, 1);
        EXPECT_EQ(result, c.result) << (c.error ? c.error : "short track");
        if (c.error != nullptr) {
            EXPECT_EQ(rec.errors, std::vector<std::string>{c.error});
            // The sending list is empty, so not even the channel reset goes out for a rejected
            // image.
            EXPECT_TRUE(rec.sent.empty());
        } else {
            EXPECT_TRUE(rec.errors.empty());
            // The complete note-on before the cut is still played.
            EXPECT_EQ(notesSent().size(), 1u);
        }
    }
    // Checked once after the loop, so it covers the rejected images as well as the played one.
    EXPECT_EQ(platform::getVector(8).handler, bios.handler);
}

TEST_F(SequencerTest, MetaAndSystemExclusiveEventsAreSkipped) {
    // clang-format off
    const std::vector<uint8_t> track = {
        0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20,  // tempo: no effect
        0, 0xF0, 2, 0x7E, 0xF7,              // system exclusive
        0, 0xC1, 9,                          // program change, one data byte
        10, 0x91, 50, 90,                    // note-on 10 ticks later
        0, 0xFF, 0x2F, 0};
    // clang-format on
    std::vector<uint8_t> image = {
        'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 1, 0,
        1,   0,   120, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())};
    // The header above holds the track length in its last byte alone, so the track must stay below
    // 256 bytes.
    image.insert(image.end(), track.begin(), track.end());
    ASSERT_EQ(playMidiImage(recordingDriver(), image.data(), image.size(), nullptr, 1), 0);
    ASSERT_GE(rec.sent.size(), 2u);
    // The skipped events have delta 0 and use up no time, so the program change goes out at
    // interrupt 0. Its missing second data byte is passed as 0.
    EXPECT_EQ(rec.sent[0], (std::vector<uint32_t>{0xC1, 9, 0, 0}));
    EXPECT_EQ(rec.sent[1][0], 0x91u);
    // Six interrupts make 50 004 us, just past the 50 000 needed. Had the tempo event (500 000 us
    // a quarter) counted, a tick would be about 4167 us and the note would come at the fifth
    // interrupt.
    EXPECT_EQ(rec.sent[1][3], 6u);  // 10 ticks of 5 ms: the sixth interrupt
}

TEST_F(SequencerTest, ShortMemoryForTheImageIsReported) {
    note(0, 60, 1);
    computeDeltas(events);
    std::size_t budget = platform::farHeapBudget();
    // Leaves eight bytes beyond what is already in use, less than the 14 bytes of a MIDI file
    // header, so the image cannot fit.
    platform::setFarHeapBudget(budget - platform::farCoreLeft() + 8);
    int16_t result = playEventList(recordingDriver(), events, nullptr, 1);
    // The budget and the failure flag are global. Both are put back before the checks, so that
    // later tests do not inherit the shortage.
    platform::setFarHeapBudget(budget);
    farAllocFailed = 0;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rec.errors,
              std::vector<std::string>{"Not enough memory for selected operation. Hit <Enter>."});
    EXPECT_TRUE(rec.sent.empty());
}

}  // namespace sequencer_test
