// The Tutor's automatic stepping through the real program: every column with notes is shown
// and sounded in turn for the tutor's number of measures, paced by the Tutor Auto delay, and a
// key ends it; the Tutor then stands where it began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"
#include "tests/playback/midi_log.h"
#include "tests/playback/playback_songs.h"

namespace tutor_auto_test {

// KORVA.CFG: chord length 60, no arpeggio, Tutor Auto delay 18 ticks a whole note, two
// measures a run, flat keyboard.
void writeTutorSettings(const std::filesystem::path& folder) {
    const char words[10] = {60, 0, 0, 0, 18, 0, 2, 0, 0, 0};
    writeBytes(folder / "KORVA.CFG", std::string(words, sizeof words));
}

struct AutoRun {
    std::vector<LoggedMessage> ons;
    Snapshot before, after;
};

AutoRun runAuto(const std::string& name, const std::string& duringAuto) {
    KorvaRunner korva = preparedRunner(name);
    writePlaySong(korva.folder());
    writeTutorSettings(korva.folder());
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "key Alt+T\nwait 500\nsnapshot before.png\nkey A\n" + duringAuto +
                               "wait 6000\nsnapshot after.png\nend\n";
    AutoRun result;
    result.ons = noteOns(runOnLoopback(korva, script));
    result.before = Snapshot(korva.folder() / "before.png");
    result.after = Snapshot(korva.folder() / "after.png");
    return result;
}

std::vector<int> keysOf(const std::vector<LoggedMessage>& ons) {
    std::vector<int> keys;
    for (const LoggedMessage& m : ons) keys.push_back(m.data1);
    return keys;
}

TEST(TutorAuto, SoundsEveryColumnOfItsMeasuresInTurnAndComesBack) {
    const AutoRun run = runAuto("tutor-auto", "");
    // Two measures, column by column (bass before treble within a column).
    EXPECT_EQ(keysOf(run.ons), (std::vector<int>{48, 72, 74, 43, 76, 77, 48, 79, 81, 83, 84}));
    // A column sounds 60/120 of a quarter on the BIOS clock (5 ticks), then waits a quarter of
    // 18 ticks (4): about 9 ticks between columns.
    for (size_t i = 1; i < run.ons.size(); ++i) {
        const uint32_t gap = run.ons[i].ms - run.ons[i - 1].ms;
        if (gap == 0) continue;  // the same column
        EXPECT_GT(gap, 440u) << i;
        EXPECT_LT(gap, 560u) << i;
    }
    ASSERT_TRUE(run.before.ok() && run.after.ok());
    EXPECT_TRUE(run.after.sameAs(run.before, 0, 0, 639, 349)) << "back at the first column";
}

TEST(TutorAuto, KeyPressEndsTheStepping) {
    const AutoRun run = runAuto("tutor-auto-stop", "wait 1200\nkey x\n");
    const std::vector<int> keys = keysOf(run.ons);
    ASSERT_GE(keys.size(), 2u);
    EXPECT_LT(keys.size(), 6u) << "stopped within the first measure";
    EXPECT_EQ(keys[0], 48);
    ASSERT_TRUE(run.before.ok() && run.after.ok());
    EXPECT_TRUE(run.after.sameAs(run.before, 0, 0, 639, 349));
}

}  // namespace tutor_auto_test
