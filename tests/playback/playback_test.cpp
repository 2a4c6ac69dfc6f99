// The play buttons through the real program on the virtual clock, with the loopback MPU-401:
// what is sent and when (from the MIDI log), the measure scroll bar, the key marks, stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"
#include "tests/playback/midi_log.h"
#include "tests/playback/playback_songs.h"

namespace playback_test {

// Opens PLAY.PNO through F3 (the only song of the folder) and switches mode.
std::string openSongIn(const std::string& modeKey) {
    return std::string(kStartUp) + kOpenOnlySong + "key " + modeKey + "\nwait 500\n";
}

// The x of the measure scroll bar's thumb (its first pixel in the thumb colour).
int thumbX(const Snapshot& s) {
    for (int x = 20; x < 560; ++x)
        if (s.colourAt(x, 229) == kCyan) return x;
    return -1;
}

// Pixels of the keyboard picture that differ between two snapshots.
int keyboardChanges(const Snapshot& a, const Snapshot& b) {
    int changed = 0;
    for (int y = 277; y <= 335; ++y)
        for (int x = 0; x < 640; ++x)
            if (a.rgbAt(x, y) != b.rgbAt(x, y)) ++changed;
    return changed;
}

struct Expected {
    int channel, key;
    uint32_t ms;  // after the first note
};

TEST(Playback, PlayerPlaysTheSongOnTimeMarkingKeysAndFollowingTheMeasures) {
    KorvaRunner korva = preparedRunner("play-player");
    writePlaySong(korva.folder());
    // Measures are 288 timer interrupts long (2.4 s); the song starts with a 75 ms lead-in.
    const std::string script = openSongIn("Alt+P") +
                               "snapshot before.png\n"
                               "key P\nwait 300\nsnapshot first.png\n"
                               "wait 600\nsnapshot second.png\n"
                               "wait 1350\nsnapshot measure1.png\n"
                               "wait 200\nsnapshot measure2.png\n"
                               "wait 5000\nsnapshot after.png\nend\n";
    const std::vector<LoggedMessage> ons = noteOns(runOnLoopback(korva, script));
    const std::vector<Expected> expected = {
        {0, 72, 0},    {1, 48, 0},    {0, 74, 600},  {0, 76, 1200}, {1, 43, 1200}, {0, 77, 1800},
        {0, 79, 2400}, {1, 48, 2400}, {0, 81, 3000}, {0, 83, 3600}, {0, 84, 4200}, {0, 72, 4800},
    };
    ASSERT_EQ(ons.size(), expected.size());
    for (const Expected& e : expected) {
        bool found = false;
        for (const LoggedMessage& m : ons) {
            if ((m.status & 0x0F) != e.channel || m.data1 != e.key) continue;
            const int at = static_cast<int>(m.ms - ons.front().ms);
            if (at < static_cast<int>(e.ms) - 10 || at > static_cast<int>(e.ms) + 10) continue;
            found = true;
            EXPECT_EQ(m.data2, 100);
        }
        EXPECT_TRUE(found) << "key " << e.key << " on channel " << e.channel << " at " << e.ms;
    }

    const auto [before, first, second, measure1, measure2, after] = readSnapshots(
        korva.folder(),
        {"before.png", "first.png", "second.png", "measure1.png", "measure2.png", "after.png"});
    for (const Snapshot* s : {&before, &first, &second, &measure1, &measure2, &after})
        ASSERT_TRUE(s->ok());
    // Key marks come with the notes and go with them; the status line asks for a key to stop.
    EXPECT_TRUE(matchesGolden(first, "player-playing"));
    EXPECT_GT(keyboardChanges(first, second), 0);
    EXPECT_EQ(keyboardChanges(before, after), 0);
    // The scroll bar moves on only when a measure's interrupts have passed; after PLAY the
    // last measure reached stays current.
    EXPECT_EQ(thumbX(measure1), thumbX(before));
    EXPECT_GT(thumbX(measure2), thumbX(measure1));
    EXPECT_GT(thumbX(after), thumbX(measure2));
    EXPECT_FALSE(after.sameAs(before, 104, 8, 576, 216)) << "the score shows the last measure";
}

TEST(Playback, KeyPressStopsAtOnceAndTheTimerPlaysAgainAfterwards) {
    KorvaRunner korva = preparedRunner("play-stop");
    writePlaySong(korva.folder());
    const std::string script = openSongIn("Alt+P") +
                               "snapshot before.png\n"
                               "key P\nwait 1000\nkey x\nwait 1000\nsnapshot stopped.png\n"
                               "key P\nwait 1300\nkey Space\nwait 1000\nend\n";
    const std::vector<LoggedMessage> log = runOnLoopback(korva, script);
    const std::vector<LoggedMessage> ons = noteOns(log);
    ASSERT_FALSE(ons.empty());
    const uint32_t start = ons.front().ms;

    // The key came 925 ms after the first note: C5 D5 over C3 had sounded, then all notes off.
    std::vector<int> firstPlay, secondPlay;
    uint32_t secondStart = 0;
    for (const LoggedMessage& m : ons) {
        if (m.ms < start + 1500) {
            firstPlay.push_back(m.data1);
        } else {
            if (secondPlay.empty()) secondStart = m.ms;
            secondPlay.push_back(m.data1);
            EXPECT_LE(m.ms - secondStart, 1300u) << "the second play stopped at Space";
        }
    }
    EXPECT_EQ(firstPlay, (std::vector<int>{48, 72, 74}));
    bool allOff = false;
    for (const LoggedMessage& m : log) {
        if (m.status == 0xB0 && m.data1 == 123 && m.ms > start && m.ms < start + 1500) {
            EXPECT_NEAR(static_cast<double>(m.ms - start), 925.0, 12.0);
            allOff = true;
        }
    }
    EXPECT_TRUE(allOff) << "every note released when stopped";
    // PLAY again starts from the measure reached, in time: the timer came back for it.
    ASSERT_GE(secondPlay.size(), 4u);
    EXPECT_EQ(secondPlay[0], 48);
    EXPECT_EQ(secondPlay[1], 72);
    for (const LoggedMessage& m : ons) {
        if (m.data1 == 74 && m.ms > secondStart) {
            EXPECT_NEAR(static_cast<double>(m.ms - secondStart), 600.0, 10.0);
        }
    }

    const auto [before, stopped] = readSnapshots(korva.folder(), {"before.png", "stopped.png"});
    ASSERT_TRUE(before.ok() && stopped.ok());
    EXPECT_EQ(keyboardChanges(before, stopped), 0) << "no key mark left behind";
    EXPECT_TRUE(stopped.sameAs(before, 0, 336, 639, 349)) << "the status line is back";
}

TEST(Playback, TutorAndEditorPlayReturnToTheMeasureWherePlayingBegan) {
    KorvaRunner korva = preparedRunner("play-return");
    writePlaySong(korva.folder());
    // Tutor: "Mes" is 1, so only the first measure sounds. Editor: to the end, then back.
    const std::string script = openSongIn("Alt+T") +
                               "snapshot tutor-before.png\n"
                               "key P\nwait 4000\nsnapshot tutor-after.png\n"
                               "key Alt+E\nwait 500\nsnapshot editor-before.png\n"
                               "click left 83 258\nwait 8000\nsnapshot editor-after.png\nend\n";
    const std::vector<LoggedMessage> ons = noteOns(runOnLoopback(korva, script));
    std::vector<int> keys;
    for (const LoggedMessage& m : ons) keys.push_back(m.data1);
    const std::vector<int> measure1 = {48, 72, 74, 43, 76, 77};
    const std::vector<int> whole = {48, 72, 74, 43, 76, 77, 48, 79, 81, 83, 84, 72};
    std::vector<int> expected = measure1;
    expected.insert(expected.end(), whole.begin(), whole.end());
    EXPECT_EQ(keys, expected);

    const auto [tutorBefore, tutorAfter, editorBefore, editorAfter] = readSnapshots(
        korva.folder(),
        {"tutor-before.png", "tutor-after.png", "editor-before.png", "editor-after.png"});
    for (const Snapshot* s : {&tutorBefore, &tutorAfter, &editorBefore, &editorAfter})
        ASSERT_TRUE(s->ok());
    EXPECT_TRUE(tutorAfter == tutorBefore);
    // The keyboard picture is drawn afresh after playing (without the Tutor's keys).
    EXPECT_TRUE(editorAfter.sameAs(editorBefore, 0, 0, 639, 276));
    EXPECT_TRUE(editorAfter.sameAs(editorBefore, 0, 336, 639, 349));
}

}  // namespace playback_test
