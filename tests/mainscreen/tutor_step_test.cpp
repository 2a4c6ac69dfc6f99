#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"

namespace {

void word(std::string& out, int16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

struct TrebleNote {
    int pitch, step;
    bool tie;
};

// One measure of 4/4 with an open bar: a column per treble note (quarters in octave 1),
// then the measure's final empty column.
std::string oneMeasureSong(const std::vector<TrebleNote>& notes, int16_t trebleChannel) {
    std::string out = "<<KORVAV1.1>>\n";
    word(out, 1);
    for (int16_t setting : {int16_t{100}, trebleChannel, int16_t{2}, int16_t{100}, int16_t{100},
                            int16_t{1}, int16_t{1}})
        word(out, setting);
    word(out, 1);
    out += std::string("\0\4\4\0\1\0", 6);  // key C, 4/4, open bar, empty lyric
    word(out, -1);
    word(out, static_cast<int16_t>(notes.size() + 1));
    for (const TrebleNote& n : notes) {
        word(out, 1);
        out += static_cast<char>(n.pitch);
        out += '\5';  // quarter
        out += static_cast<char>(n.step);
        out += '\0';
        out += static_cast<char>(n.tie ? 0x20 : 0);
        word(out, 1);
        word(out, 0);  // no bass notes
        out += '\0';
    }
    word(out, 0);
    word(out, 0);
    out += '\0';
    return out;
}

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
    const std::string song = oneMeasureSong({{60, 0, true}, {60, 0, false}, {64, 2, false}}, 1);
    // In Editor mode Right moves one column (the one-measure bar cannot move).
    const Snapshot secondColumn = scoreAfter("step-editor-1", song, "key Alt+e", 1);
    const Snapshot thirdColumn = scoreAfter("step-editor-2", song, "key Alt+e", 2);
    ASSERT_FALSE(sameScore(secondColumn, thirdColumn));
    EXPECT_TRUE(matchesGolden(thirdColumn, "editor-third-column"));

    // The Tutor step passes over the column whose note continues a tie.
    EXPECT_TRUE(sameScore(scoreAfter("step-tutor", song, "key Alt+t", 1), thirdColumn));

    // With the treble clef silent (channel 0) no column has a note to stop at: the step runs
    // to the song's last column.
    const std::string silent = oneMeasureSong({{60, 0, false}, {64, 2, false}}, 0);
    const Snapshot lastColumn = scoreAfter("step-silent-editor", silent, "key Alt+e", 2);
    EXPECT_TRUE(sameScore(scoreAfter("step-silent-tutor", silent, "key Alt+t", 1), lastColumn));
}

}  // namespace
