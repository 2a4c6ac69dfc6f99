// playSong and the chord preview with the screen hooks recorded, on the virtual clock.
#include "sound/play_song.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "song/test_support.h"
#include "sound/sequencer.h"

namespace play_song_test {

struct Seen {
    std::vector<std::vector<int>> sent;  // status, data1, data2, raw interrupts or BIOS ticks
    std::vector<std::string> screen;
    std::vector<int32_t> madeCurrent;
    std::vector<std::string> messages;
    bool bios = false;
};
Seen seen;

class PlaySongTest : public SongFixture {
  protected:
    void SetUp() override {
        SongFixture::SetUp();
        platform::setClockMode(platform::ClockMode::Virtual);
        platform::configureMachine(platform::MachineConfig{});
        seen = Seen{};
        savedDriver_ = soundDriver;
        soundDriver = SoundDriver{};
        soundDriver.sendMidi = [](int16_t status, int16_t d1, int16_t d2) {
            if ((status & 0xF0) != 0x90) return;
            int when = seen.bios ? static_cast<int>(platform::biosTicks())
                                 : static_cast<int>(sequencerTiming.rawCount.load());
            seen.sent.push_back({status, d1, d2, when});
        };
        playbackHooks = PlaybackHooks{};
        playbackHooks.drawKeyMarker = [](int16_t key) {
            seen.screen.push_back("on " + std::to_string(key));
        };
        playbackHooks.eraseKeyMarker = [](int16_t key) {
            seen.screen.push_back("off " + std::to_string(key));
        };
        playbackHooks.redrawKeyboard = [] { seen.screen.emplace_back("keyboard"); };
        playbackHooks.setCurrentMeasure = [](int32_t index) {
            seen.madeCurrent.push_back(index);
            theSong->gotoMeasure(index);
        };
        programHooks.showMessage = [](const char* text) { seen.messages.emplace_back(text); };
    }
    void TearDown() override {
        soundDriver = savedDriver_;
        playbackHooks = PlaybackHooks{};
        clearKeyMarks();
        SongFixture::TearDown();
    }

    void column(int clef, std::vector<int> pitches, int duration = 5, bool tie = false) {
        Column c;
        for (int p : pitches) {
            c.addNote(clef, p, duration, kNoChord);
            if (tie) c.selectedNote(clef)->setTie(true);
        }
        Measure* m = song->currentMeasure();
        m->columns.toLast();
        m->insertColumn(c);
    }

    SoundDriver savedDriver_;
};

TEST_F(PlaySongTest, PlaysFromTheCurrentMeasureMarkingKeysAndFollowingMeasures) {
    song->settings.bassChannel = 0;
    column(kTreble, {60});
    song->appendMeasureAfter();
    column(kTreble, {62});
    song->appendMeasureAfter();
    column(kTreble, {64, 67}, 9);
    song->gotoMeasure(1);

    EXPECT_EQ(playSong(*song, 999, false), 0);
    // Measure 2 then 3: the lead-in of 15 ticks of 5 ms is 9 interrupts of 8.334 ms; with the
    // bass silent, measure 2 lasts its one quarter, so measure 3 begins 135 ticks in.
    ASSERT_EQ(seen.sent.size(), 6u);
    EXPECT_EQ(seen.sent[0], (std::vector<int>{0x90, 62, 100, 9}));
    EXPECT_EQ(seen.sent[2][1], 67);
    EXPECT_EQ(seen.sent[2][3], 81);
    EXPECT_EQ(seen.screen, (std::vector<std::string>{"keyboard", "on 62", "off 62", "on 67",
                                                     "on 64", "off 64", "off 67", "keyboard"}));
    // The measure hook moved the song along; the measure reached becomes current.
    EXPECT_EQ(seen.madeCurrent, std::vector<int32_t>{2});

    song->gotoMeasure(1);
    seen = Seen{};
    EXPECT_EQ(playSong(*song, 1, true), 0);  // to measure 2 only, back to the start
    EXPECT_EQ(seen.sent.size(), 2u);
    EXPECT_EQ(seen.madeCurrent, std::vector<int32_t>{1});
}

TEST_F(PlaySongTest, SilentClefsPlayNothing) {
    song->settings.trebleChannel = 0;
    song->settings.bassChannel = 0;
    column(kTreble, {60});
    EXPECT_NE(playSong(*song, 999, true), 0);
    EXPECT_TRUE(seen.sent.empty());
}

TEST_F(PlaySongTest, StopByTheUserEndsThePlay) {
    column(kTreble, {60}, 9);
    soundDriver.stopRequested = [] {
        return sequencerTiming.rawCount.load() > 20 ? int16_t{1} : int16_t{0};
    };
    EXPECT_EQ(playSong(*song, 999, true), 1);
    EXPECT_EQ(seen.sent.size(), 1u);
    EXPECT_EQ(seen.screen.back(), "keyboard");
}

TEST_F(PlaySongTest, KeyMarkerChangesOnlyWhatDiffers) {
    keyMarker(60, 100);
    keyMarker(60, 90);
    keyMarker(61, 0);
    keyMarker(60, 0);
    keyMarker(200, 100);
    keyMarker(64, 1);
    EXPECT_EQ(playKeyMarks[64], 1);
    clearKeyMarks();
    EXPECT_EQ(playKeyMarks[64], 0);
    EXPECT_EQ(seen.screen, (std::vector<std::string>{"on 60", "off 60", "on 64", "keyboard"}));
}

TEST_F(PlaySongTest, PreviewSoundsTheColumnAsAChordOnTheBiosClock) {
    seen.bios = true;
    song->settings.bassChannel = 3;
    column(kTreble, {67}, 5, true);  // tied into the next column
    column(kTreble, {67, 64, 60});
    column(kBass, {48});                        // a column of its own for the bass: not previewed
    song->currentMeasure()->columns.itemAt(2);  // the treble chord (after the empty first column)
    ASSERT_EQ(previewColumn(*song), 0);
    // Bass first (none here), then the treble notes; the tied G is not struck again.
    ASSERT_EQ(seen.sent.size(), 4u);
    EXPECT_EQ(seen.sent[0][1], 64);
    EXPECT_EQ(seen.sent[1][1], 60);
    // Released together 60 ticks on: 60 x 0.091 + 0.5 = 5 BIOS ticks.
    EXPECT_EQ(seen.sent[2][2], 0);
    EXPECT_EQ(seen.sent[2][3] - seen.sent[0][3], 5);

    // Editor mode sounds the entry column, bass first, as an arpeggio.
    seen = Seen{};
    seen.bios = true;
    playbackHooks.editorMode = [] { return true; };
    playbackHooks.arpeggioStep = [] { return int16_t{120}; };
    song->entryColumn.addNote(kTreble, 72, 5, kNoChord);
    song->entryColumn.addNote(kBass, 43, 5, kNoChord);
    ASSERT_EQ(previewColumn(*song), 0);
    ASSERT_EQ(seen.sent.size(), 4u);
    EXPECT_EQ(seen.sent[0], (std::vector<int>{0x92, 43, 100, seen.sent[0][3]}));
    EXPECT_EQ(seen.sent[1][1], 43);  // released before the next note starts
    EXPECT_EQ(seen.sent[2][1], 72);
    EXPECT_EQ(seen.sent[2][3] - seen.sent[0][3], 10);
}

}  // namespace play_song_test
