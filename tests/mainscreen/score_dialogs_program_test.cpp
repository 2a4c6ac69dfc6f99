// The score element dialogs driven through the program by keys: key and time signatures over
// their scopes, the measure end, a chord built by Chord Creation, its user label and measure
// lyrics; the song saved by the script is read back through korvatool's dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"

namespace score_dialogs_program_test {

// Six empty measures in C major, 4/4, the fifth in G major.
std::string sixMeasures() {
    std::string song = songFile({{}, {}, {}, {}, {}, {}});
    // 32 bytes of header, 15 for each empty measure; the key comes first.
    song[32 + 15 * 4] = 1;
    return song;
}

const char* const kSave = "key F2\nwait 500\n";
std::string saveAs(const std::string& name) {
    return std::string(kSave) + typed(name) + "key Enter\nwait 300\nkey Enter\nwait 500\n";
}

TEST(ScoreDialogs, KeyTimeAndMeasureEndThroughTheMeasureBox) {
    KorvaRunner korva = preparedRunner("score-dialogs-measures");
    writeBytes(korva.folder() / "SIX.PNO", sixMeasures());
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong +
        // Measure 3: Key, Sharps, three down to "A (F#m)", section scope.
        "key Right\nwait 100\nkey Right\nwait 100\n"
        "key Alt+m\nwait 100\nkey k\nwait 500\n"
        "key s\nwait 100\nkey Down\nkey Down\nkey Down\nwait 30\nkey Enter\nwait 200\n"
        "snapshot key.png\nkey Enter\nwait 500\n"
        // Time: Beat 3, scope Song.
        "key Alt+m\nwait 100\nkey t\nwait 500\n"
        "key b\nwait 100\ntype 3\nwait 30\nkey Enter\nwait 100\n"
        "key m\nwait 100\nkey Down\nwait 30\nkey Enter\nwait 200\n"
        "snapshot time.png\nkey Enter\nwait 500\n"
        // The key dialog left with Cancel changes nothing.
        "key Alt+m\nwait 100\nkey k\nwait 500\nkey f\nwait 100\nkey Enter\nwait 100\n"
        "key Esc\nwait 500\n"
        // Measure 6 is the open last one: End closes it and opens measure 7.
        "key Right\nwait 100\nkey Right\nwait 100\nkey Right\nwait 100\n"
        "key Alt+m\nwait 100\nkey e\nwait 500\nsnapshot appended.png\n"
        // Back on measure 6, closed now: the dialog, row 2.
        "key Left\nwait 100\n"
        "key Alt+m\nwait 100\nkey e\nwait 500\nsnapshot end.png\nkey 2\nwait 500\n" +
        saveAs("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [key, time, end] = readSnapshots(korva.folder(), {"key.png", "time.png", "end.png"});
    ASSERT_TRUE(key.ok() && time.ok() && end.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(key, "key-signature-dialog"));
    EXPECT_TRUE(matchesGolden(time, "time-signature-dialog"));
    EXPECT_TRUE(matchesGolden(end, "measure-end-dialog"));

    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    // Key 3 from measure 3 up to the G major measure; 3/4 everywhere; measure 6 closed with a
    // double bar, and a new open measure after it.
    EXPECT_EQ(dumpLines(saved, "measure"), (std::vector<std::string>{
                                               "measure 1 key 0 time 3/4 bar 1 score -1 lyric \"\"",
                                               "measure 2 key 0 time 3/4 bar 1 score -1 lyric \"\"",
                                               "measure 3 key 3 time 3/4 bar 1 score -1 lyric \"\"",
                                               "measure 4 key 3 time 3/4 bar 1 score -1 lyric \"\"",
                                               "measure 5 key 1 time 3/4 bar 1 score -1 lyric \"\"",
                                               "measure 6 key 0 time 3/4 bar 2 score -1 lyric \"\"",
                                               "measure 7 key 0 time 3/4 bar 0 score -1 lyric \"\"",
                                           }))
        << saved;
}

TEST(ScoreDialogs, ChordLabelAndLyricsThroughTheChordAndMeasureBoxes) {
    KorvaRunner korva = preparedRunner("score-dialogs-chord");
    // Measure 3 has a lyric longer than the dialog's field, as a lyrics file may give it.
    std::string song = songFile({{}, {}, {}});
    const std::string fileLyric(70, 'f');
    song.replace(32 + 2 * 15 + 4, 2, char(71) + fileLyric + '\0');
    writeBytes(korva.folder() / "THREE.PNO", song);
    const std::string longLyric(56, 'x');
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong +
        // Only a type chosen: OK builds nothing.
        "key Alt+c\nwait 100\nkey c\nwait 500\nkey t\nwait 100\nkey Down\nwait 30\n"
        "key Enter\nwait 100\nkey Enter\nwait 500\n"
        // Root "A     " (row 4, right), type "m7".
        "key Alt+c\nwait 100\nkey c\nwait 500\n"
        "key c\nwait 100\nkey Down\nkey Down\nkey Down\nkey Right\nwait 30\nkey Enter\nwait 100\n"
        "key t\nwait 100\nkey Down\nkey Down\nkey Down\nwait 30\nkey Enter\nwait 200\n"
        "snapshot chord.png\nkey Enter\nwait 500\n"
        // The new column is current: a label of its own, then the chord's name again.
        "key Alt+c\nwait 100\nkey l\nwait 500\n" +
        typed("Intro") + "key Enter\nwait 100\nsnapshot label.png\nkey Enter\nwait 500\n" +
        "key Alt+c\nwait 100\nkey l\nwait 500\n" + typed("Am7") +
        "key Enter\nwait 100\nkey Enter\nwait 500\n"
        // A lyric for measure 1; measure 2 gets 56 characters typed, of which 55 fit.
        "key Alt+m\nwait 100\nkey l\nwait 500\n" +
        typed("la la") + "snapshot lyrics.png\nkey Enter\nwait 500\n" +
        "key Right\nwait 100\nkey Right\nwait 100\n"
        "key Alt+m\nwait 100\nkey l\nwait 500\n" +
        typed(longLyric) + "key Enter\nwait 500\n" +
        // Esc leaves the lyric as it was.
        "key Alt+m\nwait 100\nkey l\nwait 500\n" + typed("gone") + "key Esc\nwait 500\n" +
        // Measure 3: Enter at once keeps the long lyric whole.
        "key Right\nwait 100\nkey Alt+m\nwait 100\nkey l\nwait 500\nkey Enter\nwait 500\n" +
        saveAs("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [chord, label, lyrics] =
        readSnapshots(korva.folder(), {"chord.png", "label.png", "lyrics.png"});
    ASSERT_TRUE(chord.ok() && label.ok() && lyrics.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(chord, "chord-creation-dialog"));
    EXPECT_TRUE(matchesGolden(label, "user-label-dialog"));
    EXPECT_TRUE(matchesGolden(lyrics, "measure-lyrics-dialog"));

    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    EXPECT_EQ(
        dumpLines(saved, "measure"),
        (std::vector<std::string>{
            "measure 1 key 0 time 4/4 bar 1 score -1 lyric \"la la\"",
            "measure 2 key 0 time 4/4 bar 1 score -1 lyric \"" + longLyric.substr(0, 55) + "\"",
            "measure 3 key 0 time 4/4 bar 0 score -1 lyric \"" + fileLyric + "\"",
        }))
        << saved;
    // One chord column before the empty one; the label follows the chord (no user flag).
    EXPECT_EQ(
        dumpLines(saved, "column"),
        (std::vector<std::string>{"column 1 chord \"Am7\" flags 0", "column 2 chord \"\" flags 0",
                                  "column 1 chord \"\" flags 0", "column 1 chord \"\" flags 0"}))
        << saved;
    std::vector<std::string> pitches;
    for (const std::string& line : dumpLines(saved, "treble"))
        pitches.push_back(line.substr(0, 16));
    for (const std::string& line : dumpLines(saved, "bass")) pitches.push_back(line.substr(0, 14));
    EXPECT_EQ(pitches,
              (std::vector<std::string>{"treble pitch 79 ", "treble pitch 76 ", "treble pitch 72 ",
                                        "treble pitch 69 ", "bass pitch 57 "}))
        << saved;
}

TEST(ScoreDialogs, AnOpenEntryWindowIsCommittedFirstAndOpenAgainAfterwards) {
    KorvaRunner korva = preparedRunner("score-dialogs-window");
    writeBytes(korva.folder() / "ONE.PNO", songFile({{}}));
    // The window opens on the empty column and gets middle C; the lyric command closes it with
    // its note written and opens it again, where Space takes the note away again.
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "key Enter\nwait 300\nkey Space\nwait 300\nsnapshot open.png\n"
                               "key Alt+m\nwait 100\nkey l\nwait 500\n" +
                               typed("one") + "key Enter\nwait 500\nsnapshot reopened.png\n" +
                               saveAs("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    EXPECT_EQ(dumpLines(saved, "measure"),
              (std::vector<std::string>{"measure 1 key 0 time 4/4 bar 0 score -1 lyric \"one\""}))
        << saved;
    ASSERT_EQ(dumpLines(saved, "treble").size(), 1u) << saved;
    EXPECT_EQ(dumpLines(saved, "treble")[0].substr(0, 16), "treble pitch 60 ") << saved;
    // The window stands over the score again with its note, now editing the column written
    // (its mode word says "Edit" where it said "Add").
    const auto [open, reopened] = readSnapshots(korva.folder(), {"open.png", "reopened.png"});
    ASSERT_TRUE(open.ok() && reopened.ok()) << run.errors;
    EXPECT_TRUE(reopened.sameAs(open, 104, 30, 576, 216));
    EXPECT_FALSE(reopened.sameAs(open, 200, 8, 248, 20));
}

TEST(ScoreDialogs, TheMouseChoosesInTheGroupsOfTheKeyDialog) {
    KorvaRunner korva = preparedRunner("score-dialogs-mouse");
    writeBytes(korva.folder() / "SIX.PNO", sixMeasures());
    // Key on the measure box, "F (Dm)" of the flats, "Song", OK: every measure in F major.
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "click left 339 265\nwait 500\n"
                               "click left 290 140\nwait 100\nclick left 380 255\nwait 100\n"
                               "click left 300 310\nwait 500\n" +
                               saveAs("OUT.PNO") + "end\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    const std::vector<std::string> measures = dumpLines(saved, "measure");
    ASSERT_EQ(measures.size(), 6u) << saved;
    for (const std::string& line : measures) EXPECT_EQ(line.substr(10, 6), "key 9 ") << line;
}

}  // namespace score_dialogs_program_test
