// The settings and information dialogs of the function-key bar through the program: Song
// Settings sounding its changes on the loopback MPU-401, Global Settings kept in KORVA.CFG,
// Song Statistics and Available Memory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"
#include "tests/playback/midi_log.h"

namespace settings_program_test {

// The volume (controller 7) and program change messages of the log, as "B0 07 5A".
std::vector<std::string> settingsMessages(const std::vector<LoggedMessage>& log) {
    std::vector<std::string> out;
    for (const LoggedMessage& m : log) {
        const int kind = m.status & 0xF0;
        if (!(kind == 0xC0 || (kind == 0xB0 && m.data1 == 7))) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X", m.status, m.data1, m.data2);
        out.push_back(text);
    }
    return out;
}

// What the program sent after the start-up reset of all sixteen channels (which ends with the
// volume of channel 16).
std::vector<std::string> afterReset(const std::vector<std::string>& sent) {
    for (std::size_t i = sent.size(); i > 0; --i)
        if (sent[i - 1] == "BF 07 64") return {sent.begin() + static_cast<long>(i), sent.end()};
    ADD_FAILURE() << "no start-up reset";
    return sent;
}

const char* const kOpenSettings = "key F5\nwait 500\n";
// Points inside the dialog's fields: the treble volume's value, the treble instrument's value,
// the bass instrument's label.
const char* const kTrebleVolume = "click left 340 140\nwait 200\n";
const char* const kTrebleInstrument = "click left 448 140\nwait 500\n";
const char* const kBassInstrumentLabel = "click left 390 180\nwait 200\n";

TEST(SongSettings, EditsSoundAsTheyAreMadeAndCancelSoundsTheStartingValues) {
    KorvaRunner korva = preparedRunner("settings-sound");
    writeBytes(korva.folder() / "TUNE.PNO", songFile({{{60, 0, false}}}));
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong + kOpenSettings + "snapshot settings.png\n" +
        kTrebleVolume + "snapshot range.png\n" + typed("90") + "key Enter\nwait 200\n" +
        // The list by a click on the treble instrument: the fourth line.
        kTrebleInstrument + "snapshot instruments.png\n" +
        "key Down\nkey Down\nkey Down\nwait 100\nkey Enter\nwait 300\n" +
        // '?' typed in the bass instrument's field: the second line.
        kBassInstrumentLabel + "type ?\nwait 500\nkey Down\nwait 100\nkey Enter\nwait 300\n" +
        "snapshot changed.png\nkey Esc\nwait 500\nend\n";
    const std::vector<std::string> sent =
        afterReset(settingsMessages(runOnLoopback(korva, script)));
    EXPECT_EQ(sent, (std::vector<std::string>{"B0 07 5A", "C0 03 00", "C1 01 00",
                                              // Cancel: programs of treble and bass, then their
                                              // volumes, as the dialog found them.
                                              "C0 00 00", "C1 00 00", "B0 07 64", "B1 07 64"}));
    const auto [settings, range, instruments, changed] = readSnapshots(
        korva.folder(), {"settings.png", "range.png", "instruments.png", "changed.png"});
    ASSERT_TRUE(settings.ok() && range.ok() && instruments.ok() && changed.ok());
    EXPECT_TRUE(matchesGolden(range, "song-settings-range"));
    EXPECT_TRUE(matchesGolden(settings, "song-settings-dialog"));
    EXPECT_TRUE(matchesGolden(instruments, "general-midi-instruments"));
    EXPECT_TRUE(matchesGolden(changed, "song-settings-changed"));
}

TEST(SongSettings, ASilentTrebleSendsNothingAndTheSettingsAreSaved) {
    KorvaRunner korva = preparedRunner("settings-silent");
    writeBytes(korva.folder() / "TUNE.PNO", songFile({{{60, 0, false}}}));
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong + kOpenSettings + "key r\nwait 200\n" + typed("0") +
        "key Enter\nwait 200\n" + kTrebleVolume + typed("50") + "key Enter\nwait 200\n" +
        kTrebleInstrument + "key Down\nwait 100\nkey Enter\nwait 300\n" +
        // Text mode: "song lyrics".
        "key e\nwait 100\nkey Space\nwait 100\nkey Enter\nwait 100\n" + "key Enter\nwait 500\n" +
        "key F2\nwait 500\n" + typed("OUT.PNO") + "key Enter\nwait 300\nkey Enter\nwait 500\nend\n";
    const std::vector<std::string> sent =
        afterReset(settingsMessages(runOnLoopback(korva, script)));
    // Only the bass channel sounds, when the dialog closes.
    EXPECT_EQ(sent, (std::vector<std::string>{"C1 00 00", "B1 07 64"}));
    const std::string saved = korvatoolDump(korva, "OUT.PNO");
    EXPECT_NE(saved.find("song tempo 100 treble-channel 0 bass-channel 2 treble-volume 50 "
                         "bass-volume 100 treble-instrument 2 bass-instrument 1 text-mode 2"),
              std::string::npos)
        << saved;
}

TEST(SongSettings, HelpShowsTheTopicOfTheDialog) {
    KorvaRunner korva = preparedRunner("settings-help");
    const std::string script = std::string(kStartUp) + kOpenSettings +
                               "key h\nwait 500\nsnapshot help.png\nkey Enter\nwait 300\n"
                               "snapshot back.png\nkey Esc\nwait 300\nend\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [help, back] = readSnapshots(korva.folder(), {"help.png", "back.png"});
    ASSERT_TRUE(help.ok() && back.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(help, "song-settings-help"));
    EXPECT_FALSE(back.sameAs(help, 111, 50, 558, 300));
}

// KORVA.CFG: chord note length, arpeggio, Tutor delay, Tutor measures, 3D draw.
std::string configOf(int noteLength, int arpeggio, int delay, int measures, int draw3D) {
    std::string bytes;
    for (int word : {noteLength, arpeggio, delay, measures, draw3D}) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

TEST(GlobalSettings, ValuesAreKeptInTheConfigurationFileAndCancelRestoresThem) {
    KorvaRunner korva = preparedRunner("global-settings");
    const std::string first = std::string(kStartUp) + "key F6\nwait 500\n" + "key n\nwait 100\n" +
                              typed("120") + "key Enter\nwait 100\nkey a\nwait 100\n" +
                              typed("15") + "key Enter\nwait 100\nkey t\nwait 100\n" +
                              typed("2500") + "key Enter\nwait 100\nkey 3\nwait 200\n" +
                              "snapshot global.png\nkey Enter\nwait 500\nend\n";
    KorvaRun run = korva.run({"-q"}, first);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readBytes(korva.folder() / "KORVA.CFG"), configOf(120, 15, 2500, 1, 1));
    const Snapshot global = readSnapshot(korva.folder() / "global.png");
    ASSERT_TRUE(global.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(global, "global-settings-dialog"));

    // The next start shows what was stored; changes left with Cancel are not kept.
    const std::string second = std::string(kStartUp) + "key F6\nwait 500\nsnapshot again.png\n" +
                               "key n\nwait 100\n" + typed("7") + "key Enter\nwait 100\nkey 3\n" +
                               "wait 100\nkey Esc\nwait 500\nend\n";
    run = korva.run({"-q"}, second);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const Snapshot again = readSnapshot(korva.folder() / "again.png");
    ASSERT_TRUE(again.ok()) << run.errors;
    EXPECT_TRUE(again.sameAs(global, 190, 80, 450, 270));
    EXPECT_EQ(readBytes(korva.folder() / "KORVA.CFG"), configOf(120, 15, 2500, 1, 1));
}

TEST(SongStatistics, TheTableOfMeasuresAndTheChosenMeasure) {
    KorvaRunner korva = preparedRunner("song-statistics");
    writeBytes(korva.folder() / "TUNE.PNO",
               songFile({{{60, 0, false}, {62, 1, false}, {64, 2, false}},
                         {{65, 3, false}, {67, 4, false}, {69, 5, false}, {71, 6, false}},
                         {}}));
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "key F4\nwait 500\nsnapshot statistics.png\n"
                               "key Down\nwait 100\nkey Enter\nwait 500\n"
                               "key F4\nwait 500\nsnapshot second.png\nkey Esc\nwait 300\nend\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [statistics, second] =
        readSnapshots(korva.folder(), {"statistics.png", "second.png"});
    ASSERT_TRUE(statistics.ok() && second.ok()) << run.errors;
    // Measure 1 short of its beats, measure 2 full, the last open and empty; no scores, so an
    // empty "Song performance: ".
    EXPECT_TRUE(matchesGolden(statistics, "song-statistics-dialog"));
    // OK made measure 2 current: the list opens on its line.
    EXPECT_FALSE(second.sameAs(statistics, 142, 64, 470, 239));
    EXPECT_TRUE(second.sameAs(statistics, 127, 25, 502, 63));
}

TEST(SongStatistics, TheSongPerformanceIsTheRoundedAverageOfThePractisedMeasures) {
    KorvaRunner korva = preparedRunner("statistics-scores");
    std::string song = songFile({{}, {}, {}});
    // 32 bytes of header, 15 for each empty measure; the score word follows the lyric.
    for (const auto& [measure, score] : {std::pair{0, 80}, std::pair{2, 95}}) {
        song[32 + 15 * measure + 6] = static_cast<char>(score);
        song[32 + 15 * measure + 7] = 0;
    }
    writeBytes(korva.folder() / "SCORED.PNO", song);
    const std::string script = std::string(kStartUp) + kOpenOnlySong +
                               "key F4\nwait 500\nsnapshot scores.png\nkey Esc\nwait 300\nend\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const Snapshot scores = readSnapshot(korva.folder() / "scores.png");
    ASSERT_TRUE(scores.ok()) << run.errors;
    // " 80 %" and " 95 %" in the list; (80 + 95) / 2 + 0.5 makes " 88 %".
    EXPECT_TRUE(matchesGolden(scores, "song-statistics-scores"));
}

TEST(SongStatistics, AWorkFileThatCannotBeWrittenIsReported) {
    KorvaRunner korva = preparedRunner("statistics-file");
    std::filesystem::create_directory(korva.folder() / "KORVA$$1.TMP");
    const std::string script = std::string(kStartUp) +
                               "key F4\nwait 500\nsnapshot message.png\nkey Enter\nwait 300\nend\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const Snapshot message = readSnapshot(korva.folder() / "message.png");
    ASSERT_TRUE(message.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(message, "statistics-file-message"));
    EXPECT_TRUE(std::filesystem::is_directory(korva.folder() / "KORVA$$1.TMP"));
}

TEST(AvailableMemory, FiguresFollowTheSongInMemory) {
    KorvaRunner korva = preparedRunner("available-memory");
    std::vector<std::vector<TrebleNote>> measures(120, {{60, 0, false}, {64, 2, false}});
    writeBytes(korva.folder() / "BIG.PNO", songFile(measures));
    const std::string script =
        std::string(kStartUp) + "key Ctrl+F3\nwait 500\n" +
        "snapshot empty.png\nkey Esc\nwait 300\n" + kOpenOnlySong +
        "key Ctrl+F3\nwait 500\nsnapshot big.png\nkey Enter\nwait 300\nend\n";
    KorvaRun run = korva.run({"-q"}, script);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    const auto [empty, big] = readSnapshots(korva.folder(), {"empty.png", "big.png"});
    ASSERT_TRUE(empty.ok() && big.ok()) << run.errors;
    EXPECT_TRUE(matchesGolden(empty, "available-memory-dialog"));
    // Far heap and song size change; the buffer stays empty.
    EXPECT_FALSE(big.sameAs(empty, 220, 140, 420, 160));
    EXPECT_FALSE(big.sameAs(empty, 220, 172, 420, 192));
    EXPECT_TRUE(big.sameAs(empty, 220, 204, 420, 224));
}

}  // namespace settings_program_test
