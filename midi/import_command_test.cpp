// The import command's own files and memory: the track list work file and the settings kept
// for a file imported again.
#include "midi/import_command.h"

#include <gtest/gtest.h>

#include <string>

#include "midi/midi_test_files.h"
#include "platform/dos.h"

namespace import_command_test {

// A scan of three tracks: a named one with notes, one with only a controller, and one whose
// name fills all fifteen bytes.
struct ThreeTracks : ::testing::Test {
    void SetUp() override {
        TrackBytes named, controllerOnly, longName;
        named.name("Piano").event(0, {0x90, 60, 100}).event(480, {0x80, 60, 0}).end();
        controllerOnly.name("Setup").event(0, {0xB0, 7, 100}).end();
        longName.name("A name of twenty chars").event(0, {0x91, 50, 90}).event(480, {50, 0}).end();
        bytes = midiFile(1, 480, {named, controllerOnly, longName});
        MidiInput input(bytes.data(), bytes.size());
        ASSERT_EQ(scanMidiFile(input, scan), kImportOk);
    }
    void TearDown() override { forgetImportSettings(); }

    std::vector<uint8_t> bytes;
    MidiScan scan;
};

std::string readDosFile(const char* path) {
    platform::DosFile file;
    std::string text;
    if (!file.open(path, platform::DosFile::Mode::Read)) return "(missing)";
    for (int c = file.getByte(); c >= 0; c = file.getByte()) text += static_cast<char>(c);
    return text;
}

TEST_F(ThreeTracks, TrackListNamesEveryTrackInItsLine) {
    platform::dosMakeDir("MIDITST");
    ASSERT_TRUE(writeTrackList("MIDITST\\LIST.TMP", scan));
    EXPECT_EQ(readDosFile("MIDITST\\LIST.TMP"),
              "trk 1  :Piano\n"
              "trk 2  :empty track    \n"
              "trk 3  :A name of twent\n");
    platform::dosDelete("MIDITST\\LIST.TMP");
    EXPECT_FALSE(writeTrackList("NO\\SUCH\\FOLDER\\LIST.TMP", scan));
}

TEST_F(ThreeTracks, TheSameFileStartsWithTheSettingsItWasLeftWith) {
    // Defaults: the first and second tracks with notes, every measure.
    ImportSettings start = startingImportSettings("C:\\A.MID", scan);
    EXPECT_EQ(start.trebleTrack, 1);
    EXPECT_EQ(start.bassTrack, 3);
    EXPECT_EQ(start.toMeasure, 1);
    EXPECT_EQ(start.clefChoice, 2);

    ImportSettings left = start;
    left.trebleTrack = 3;
    left.bassTrack = 2;
    left.fromMeasure = 4;
    left.noteOnGrid = 8;
    left.durationGrid = 4;
    rememberImportSettings("C:\\A.MID", left);
    ImportSettings again = startingImportSettings("C:\\A.MID", scan);
    EXPECT_EQ(again.trebleTrack, 3);
    EXPECT_EQ(again.bassTrack, 2);
    EXPECT_EQ(again.fromMeasure, 4);
    EXPECT_EQ(again.noteOnGrid, 8);
    EXPECT_EQ(again.durationGrid, 4);
    EXPECT_EQ(startingImportSettings("C:\\B.MID", scan).trebleTrack, 1);

    // A remembered track beyond a file's tracks becomes 1.
    left.trebleTrack = 9;
    left.bassTrack = 4;
    rememberImportSettings("C:\\A.MID", left);
    again = startingImportSettings("C:\\A.MID", scan);
    EXPECT_EQ(again.trebleTrack, 1);
    EXPECT_EQ(again.bassTrack, 1);
    EXPECT_EQ(again.fromMeasure, 4);
}

}  // namespace import_command_test
