// Sight-reading through the real program on the virtual clock: the keys come from the script's
// MIDI input, the scores are read back from the saved song through korvatool's dump and the
// score panel from snapshots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "song/song.h"
#include "tests/mainscreen/main_screen_run.h"
#include "tests/playback/midi_log.h"
#include "tests/playback/playback_songs.h"

namespace sight_read_test {

constexpr int kEighth = 3, kQuarter = 5, kHalf = 7, kWhole = 9;

struct ColumnSpec {
    std::vector<int> treble;
    int duration;
    std::vector<int> bass = {};
    std::vector<int> tiedTreble = {};  // treble pitches whose tie starts here
};
using MeasureSpec = std::vector<ColumnSpec>;

// Builds the song from its measures (each ends with the editor's closing empty column) and
// saves it as the program would, as SONG.PNO in the run folder.
void writeSong(const std::filesystem::path& folder, const std::vector<MeasureSpec>& measures,
               int bassChannel = 2) {
    ::writeSong(folder, "SONG.PNO", [&](Song& song) {
        song.settings.bassChannel = static_cast<int16_t>(bassChannel);
        for (size_t i = 0; i < measures.size(); ++i) {
            if (i > 0) song.appendMeasureAfter();
            Measure& m = *song.currentMeasure();
            m.deleteAllColumns();
            m.insertColumnFirst(Column{});
            for (const ColumnSpec& spec : measures[i]) {
                Column c;
                for (int pitch : spec.treble) c.addNote(kTreble, pitch, spec.duration, kNoChord);
                for (int pitch : spec.bass) c.addNote(kBass, pitch, spec.duration, kNoChord);
                for (int pitch : spec.tiedTreble) {
                    ASSERT_TRUE(c.findPitch(kTreble, pitch));
                    c.selectedNote(kTreble)->setTie(true);
                }
                m.columns.toLast();
                m.insertColumnBefore(c);
            }
        }
        song.measures.toFirst();
    });
}

std::string hex(int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value) & 0xFFu);
    return text;
}

// Keys of the MIDI keyboard: + strikes, - releases, each a little after the one before.
std::string play(std::initializer_list<int> keys) {
    std::string lines;
    for (int k : keys) {
        const int key = k < 0 ? -k : k;
        lines += k < 0 ? "midi 80 " + hex(key) + " 40\n" : "midi 90 " + hex(key) + " 64\n";
        lines += "wait 40\n";
    }
    return lines;
}
// A stroke: down and up.
std::string strike(std::initializer_list<int> keys) {
    std::string lines;
    for (int k : keys) lines += play({k, -k});
    return lines;
}

// KORVA.CFG: chord length 60, no arpeggio, Tutor Auto delay 18, the tutor's measures, flat
// keyboard.
void writeTutorSettings(const std::filesystem::path& folder, int measures) {
    const char words[10] = {60, 0, 0, 0, 18, 0, static_cast<char>(measures), 0, 0, 0};
    writeBytes(folder / "KORVA.CFG", std::string(words, sizeof words));
}

std::string shell(const KorvaRunner& korva, const std::string& command) {
    const char* bin = std::getenv("KORVA_BIN_DIR");
    const std::string line = "cd '" + korva.folder().string() + "' && KORVATOOL='" +
                             std::string(bin != nullptr ? bin : ".") + "/korvatool' && " + command +
                             " > shell-out.txt";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return readBytes(korva.folder() / "shell-out.txt");
}

// The scores of the saved song's measures, as korvatool dumps them.
std::vector<int> savedScores(const KorvaRunner& korva) {
    const std::string text = shell(korva, "\"$KORVATOOL\" dump SONG.PNO");
    std::vector<int> scores;
    for (size_t at = text.find(" score "); at != std::string::npos;
         at = text.find(" score ", at + 1))
        scores.push_back(std::atoi(text.c_str() + at + 7));
    return scores;
}

// Opens the song, goes to Tutor mode (Right moves to later measures first), starts
// sight-reading, plays, snapshots the panel, stops with a computer key and saves.
struct Practice {
    std::string beforeStart;  // keys in Tutor mode before S
    std::string playing;
    int measures = 1;
    std::vector<std::string> args = {"-mpu"};
};

struct PracticeRun {
    std::vector<int> scores;
    Snapshot playing, stopped, before;
    std::string errors;
};

PracticeRun runPractice(KorvaRunner& korva, const Practice& p) {
    writeTutorSettings(korva.folder(), p.measures);
    const std::string script = std::string(kStartUp) + kOpenOnlySong + "key Alt+T\nwait 500\n" +
                               p.beforeStart + "snapshot before.png\nkey S\nwait 300\n" +
                               p.playing +
                               "wait 200\nsnapshot playing.png\nkey x\nwait 300\n"
                               "snapshot stopped.png\n"
                               // F2 proposes the song's name: Enter, and OK to overwrite.
                               "key F2\nwait 500\nkey Enter\nwait 300\nkey Enter\nwait 500\nend\n";
    const KorvaRun run = korva.run(p.args, script, {"KORVA_MIDI=loop"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    PracticeRun result;
    result.errors = run.errors;
    result.scores = savedScores(korva);
    result.playing = Snapshot(korva.folder() / "playing.png");
    result.stopped = Snapshot(korva.folder() / "stopped.png");
    result.before = Snapshot(korva.folder() / "before.png");
    return result;
}

const MeasureSpec kEightNotes = {{{72}, kEighth}, {{74}, kEighth}, {{76}, kEighth},
                                 {{77}, kEighth}, {{79}, kEighth}, {{81}, kEighth},
                                 {{83}, kEighth}, {{84}, kEighth}};
const MeasureSpec kWholeC = {{{72}, kWhole}};

struct ScoreCase {
    const char* name;
    std::vector<MeasureSpec> song;
    std::string playing;
    std::vector<int> scores;
    int bassChannel = 2;
};

void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << c.name;
}

class SightReadScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(SightReadScores, MeasureScoresAreSavedWithTheSong) {
    const ScoreCase& c = GetParam();
    KorvaRunner korva = preparedRunner(std::string("sight-read-") + c.name);
    writeSong(korva.folder(), c.song, c.bassChannel);
    Practice practice;
    practice.playing = c.playing;
    practice.measures = 9;  // the whole song
    const PracticeRun run = runPractice(korva, practice);
    EXPECT_EQ(run.scores, c.scores) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SightReadScores,
    ::testing::Values(
        // 8 right notes, 2 wrong keys: 80 %; the second measure is reached, not finished.
        ScoreCase{"eight-notes-two-wrong",
                  {kEightNotes, kWholeC},
                  strike({72, 61, 74, 76, 77, 50, 79, 81, 83, 84}),
                  {80, -1}},
        // Two keys of a three-note chord and the next column's key: the key is wrong there.
        ScoreCase{"chord-needs-all-three",
                  {{{{60, 64, 67}, kQuarter}, {{74}, kQuarter}}, kWholeC},
                  play({60, 64, 74, -74, 67, -60, -64, -67}) + strike({74}),
                  {80, -1}},
        ScoreCase{"chord-all-three",
                  {{{{60, 64, 67}, kQuarter}, {{74}, kQuarter}}, kWholeC},
                  play({60, 64, 67, -60, -64, -67}) + strike({74}),
                  {100, -1}},
        // A fourth key: one wrong key, and the chord passes once it is let go.
        ScoreCase{"chord-fourth-key",
                  {{{{60, 64, 67}, kQuarter}, {{74}, kQuarter}}, kWholeC},
                  play({60, 64, 65, 67, -65, -60, -64, -67}) + strike({74}),
                  {80, -1}},
        // The tied C5, kept down, counts as held in the second column; the third and fourth
        // hold a C5 tied over, so the fourth passes at once.
        ScoreCase{"tied-notes-held",
                  {{{{72, 64}, kQuarter, {}, {72}},
                    {{72, 67}, kQuarter},
                    {{72}, kQuarter, {}, {72}},
                    {{72}, kQuarter}},
                   {{{76}, kWhole}},
                   kWholeC},
                  play({72, 64, -64}) + strike({67}) + play({-72}) + strike({72, 76}),
                  {100, 100, -1}},
        // A key held at a pass is not down for the next column: the same C5 must be struck
        // again, and the stroke of D5 meanwhile is wrong.
        ScoreCase{"held-key-struck-again",
                  {{{{72}, kQuarter}, {{72}, kQuarter}}, {{{74}, kWhole}}, kWholeC},
                  play({72, 74, -74, -72, 72, -72}) + strike({74}),
                  {67, 100, -1}},
        // A bass on channel 0 is not expected.
        ScoreCase{"silent-clef",
                  {{{{72}, kHalf, {48}}, {{74}, kHalf, {43}}}, kWholeC},
                  strike({72, 74}),
                  {100, -1},
                  0}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace sight_read_test

namespace sight_read_test {

// The last two measures of three, two at a time: the trial wraps to the first of them. The
// panel shows trial 2, the last measure's score and the total of the first trial.
TEST(SightRead, TrialWrapsToTheRangesFirstMeasure) {
    KorvaRunner korva = preparedRunner("sight-read-wrap");
    writeSong(korva.folder(),
              {kWholeC, {{{72}, kQuarter}, {{74}, kHalf}}, {{{76}, kHalf}, {{77}, kHalf}}});
    Practice practice;
    practice.beforeStart = "key Right\nwait 300\n";  // the scroll bar: measure 2
    practice.measures = 2;
    // Measure 3 with one wrong key (67 %), 4 right of 5 in the trial (80 %); then the first
    // column of measure 2 again.
    practice.playing = strike({72, 74, 76, 61, 77});
    const PracticeRun run = runPractice(korva, practice);
    EXPECT_EQ(run.scores, (std::vector<int>{-1, 100, 67})) << run.errors;
    ASSERT_TRUE(run.playing.ok());
    EXPECT_TRUE(matchesGolden(run.playing, "sight-read-panel"));
}

// A computer key ends it: the screen is as before the start but for the song's changed mark,
// which appears only when a measure was scored.
TEST(SightRead, ComputerKeyStopsAndScoredSongIsChanged) {
    for (const bool scored : {true, false}) {
        KorvaRunner korva = preparedRunner(scored ? "sight-read-stop" : "sight-read-stop-unscored");
        writeSong(korva.folder(), {{{{72}, kHalf}, {{74}, kHalf}}, kWholeC});
        Practice practice;
        practice.playing = scored ? strike({72, 74}) : strike({72});
        const PracticeRun run = runPractice(korva, practice);
        ASSERT_TRUE(run.before.ok() && run.stopped.ok() && run.playing.ok()) << run.errors;
        EXPECT_FALSE(run.playing.sameAs(run.before, 104, 8, 576, 216)) << scored;
        EXPECT_TRUE(run.stopped.sameAs(run.before, 0, 12, 639, 349)) << scored;
        EXPECT_EQ(run.stopped.sameAs(run.before, 0, 0, 639, 11), !scored);
    }
}

// The PC speaker has no MIDI input: a message, and nothing else happens.
TEST(SightRead, DeviceWithoutMidiInputSaysSo) {
    KorvaRunner korva = preparedRunner("sight-read-no-midi-in");
    writeSong(korva.folder(), {kEightNotes});
    writeTutorSettings(korva.folder(), 1);
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "key Alt+T\nwait 500\nsnapshot before.png\nkey S\nwait 300\n"
                               "snapshot message.png\nkey Enter\nwait 300\n"
                               "snapshot after.png\nend\n";
    const KorvaRun run = korva.run({"-pc"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [before, message, after] =
        readSnapshots(korva.folder(), {"before.png", "message.png", "after.png"});
    ASSERT_TRUE(before.ok() && message.ok() && after.ok());
    EXPECT_TRUE(matchesGolden(message, "sight-read-no-midi-in"));
    EXPECT_TRUE(after == before);
}

}  // namespace sight_read_test
