#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"

namespace tutor_step_test {

// The score area after opening the song, going to a mode and pressing Right a number of times.
Snapshot scoreAfter(const std::string& name, const std::string& song, const char* modeKey,
                    int rights) {
    KorvaRunner korva = preparedRunner(name);
    writeBytes(korva.folder() / "STEP.PNO", song);
    std::string script = std::string(kStartUp) + kOpenOnlySong + modeKey + "\nwait 300\n";
    for (int i = 0; i < rights; ++i) script += "key Right\nwait 200\n";
    script += "snapshot score.png\nend\n";
    korva.run({}, script);
    return Snapshot(korva.folder() / "score.png");
}

bool sameScore(const Snapshot& a, const Snapshot& b) {
    return a.ok() && b.ok() && a.sameAs(b, 104, 8, 576, 216);
}

TEST(TutorStep, SkipsTiedOverAndSilentColumns) {
    // C4 tied into the next column's C4, then E4.
    const std::string song = songFile({{{60, 0, true}, {60, 0, false}, {64, 2, false}}}, 1);
    // In Editor mode Right moves one column (the one-measure bar cannot move).
    const Snapshot secondColumn = scoreAfter("step-editor-1", song, "key Alt+e", 1);
    const Snapshot thirdColumn = scoreAfter("step-editor-2", song, "key Alt+e", 2);
    ASSERT_FALSE(sameScore(secondColumn, thirdColumn));
    EXPECT_TRUE(matchesGolden(thirdColumn, "editor-third-column"));

    // The Tutor step passes over the column whose note continues a tie.
    EXPECT_TRUE(sameScore(scoreAfter("step-tutor", song, "key Alt+t", 1), thirdColumn));

    // With the treble clef silent (channel 0) no column has a note to stop at: the step runs
    // to the song's last column.
    const std::string silent = songFile({{{60, 0, false}, {64, 2, false}}}, 0);
    const Snapshot lastColumn = scoreAfter("step-silent-editor", silent, "key Alt+e", 2);
    EXPECT_TRUE(sameScore(scoreAfter("step-silent-tutor", silent, "key Alt+t", 1), lastColumn));
}

}  // namespace tutor_step_test
