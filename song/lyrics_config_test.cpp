/*
 * Checks the lyrics export and import and the settings file by writing real files in scratch
 * directories and reading the results back. The lyrics tests build a song of a given length, run
 * one transfer, and compare file text or a "lyric|bar" list of the measures. The settings test
 * runs as one sequence in which later steps depend on values left by earlier ones.
 */
#include <string>
#include <vector>

#include "platform/dos.h"
#include "song/config_file.h"
#include "song/lyrics_file.h"
#include "song/test_support.h"

namespace lyrics_config_test {

class LyricsTest : public SongFixture {
  protected:
    void SetUp() override {
        SongFixture::SetUp();
        platform::dosMakeDir("LYRTST");
        // A file left by an earlier test would otherwise be readable here.
        platform::dosDelete(kPath);
    }
    static constexpr const char* kPath = "LYRTST\\SONG.LRC";

    void writeFile(const std::string& text) {
        platform::DosFile file;
        // A failed ASSERT only leaves this helper; the calling test runs on.
        ASSERT_TRUE(file.open(kPath, platform::DosFile::Mode::Write));
        file.write(text.data(), text.size());
        ASSERT_TRUE(file.close());
    }
    std::string readFile() {
        platform::DosFile file;
        // ASSERT needs a void function, so a missing file is reported through a text that the
        // comparison will show.
        if (!file.open(kPath, platform::DosFile::Mode::Read)) return "<missing>";
        std::string text(static_cast<std::size_t>(file.size()), '\0');
        file.read(text.data(), text.size());
        return text;
    }
    // Measures as "lyric|bar" items.
    std::vector<std::string> measures() {
        std::vector<std::string> items;
        song->measures.forEach([&](const Measure* measure) {
            items.push_back(std::string(measure->lyric.text()) + "|" +
                            std::to_string(measure->barType));
        });
        return items;
    }
    // Closes the current measure before each append, so only the last stays open: songOf(3) gives
    // bar types 1, 1, 0.
    void songOf(int count) {
        for (int i = 1; i < count; ++i) {
            song->currentMeasure()->barType = kBarSingle;
            song->appendMeasureAfter();
        }
    }
};

TEST_F(LyricsTest, ExportWritesOneLinePerMeasure) {
    songOf(3);
    song->measures.itemAt(0)->setLyric("one");
    song->measures.itemAt(2)->setLyric("three");
    ASSERT_EQ(exportLyricsFile(*song, kPath), FileResult::ok);
    // The measure without a lyric still gets its line, which keeps line numbers and measures in
    // step.
    EXPECT_EQ(readFile(), "one\r\n\r\nthree\r\n");
}

// The cases cover added measures, bare line feeds with no final one, a 100-character line split
// into 79 and 21, a line of exactly 79 that leaves no empty measure behind it, text dropped from a
// control character to the line's end, and an empty file.
TEST_F(LyricsTest, ImportFillsMeasuresAndAddsThemBeforeTheOpenOne) {
    struct Case {
        int measures;
        std::string file;
        std::vector<std::string> expected;
    };
    std::string hundred(100, 'x');
    std::string seventyNine(79, 'y');
    const Case cases[] = {
        {2, "a\r\nb\r\nc\r\nd\r\n", {"a|1", "b|1", "c|1", "d|1", "|0"}},
        {3, "a\nb", {"a|1", "b|1", "|0"}},
        {2,
         hundred + "\r\nz\r\n",
         {std::string(79, 'x') + "|1", std::string(21, 'x') + "|1", "z|1", "|0"}},
        {2, seventyNine + "\r\nz\r\n", {seventyNine + "|1", "z|0"}},
        {1, "ab\tcd\x7f\r\ne\x01\n", {"ab|1", "e|1", "|0"}},
        {1, "", {"|0"}},
    };
    for (const Case& c : cases) {
        song->newSong();
        songOf(c.measures);
        // The old text shows that measures the file does not fill are cleared, as the empty file's
        // single "|0" expects.
        song->measures.forEach([](Measure* measure) { measure->setLyric("old"); });
        writeFile(c.file);
        ASSERT_EQ(importLyricsFile(*song, kPath), FileResult::ok);
        EXPECT_EQ(measures(), c.expected) << c.file;
        EXPECT_EQ(song->modified, 1);
    }
}

TEST_F(LyricsTest, ImportKeepsTheCursorAndStopsAt999Measures) {
    songOf(997);
    Measure* at = song->measures.itemAt(5);
    // Of the 1200 blank lines only two can add a measure, since 997 + 2 reaches the limit of 999.
    writeFile(std::string(1200, '\n'));
    song->gotoMeasure(5);
    ASSERT_EQ(importLyricsFile(*song, kPath), FileResult::ok);
    EXPECT_EQ(song->measureCount(), 999);
    // Comparing pointers checks that the cursor is on the same measure object, not just at the
    // same index.
    EXPECT_EQ(song->currentMeasure(), at);
    EXPECT_EQ(song->measures.lastItem()->barType, kBarOpen);
    EXPECT_EQ(importLyricsFile(*song, "LYRTST\\NONE.LRC"), FileResult::cannotOpen);
}

TEST(ConfigTest, DefaultsAndStoredValues) {
    platform::dosMakeDir("CFGTST");
    const char* path = "CFGTST\\KORVA.CFG";
    // With the file gone, the first load must leave the defaults as they are.
    platform::dosDelete(path);
    int16_t draw3D = 0;
    GlobalConfig config;
    config.draw3D = &draw3D;
    loadConfig(config, path);
    EXPECT_EQ(config.chordNoteLength, 60);
    EXPECT_EQ(config.chordArpeggio, 0);
    EXPECT_EQ(config.tutorAutoDelay, 0);
    EXPECT_EQ(config.tutorMeasureCount, 1);
    EXPECT_EQ(draw3D, 0);

    // The "3D draw" word goes to and comes from its one home.
    int16_t storedDraw3D = 1;
    // 480 and 9999 are the upper ends of their ranges, so this also checks that the limits
    // themselves are accepted.
    GlobalConfig stored{480, 12, 9999, 4, &storedDraw3D};
    ASSERT_TRUE(storeConfig(stored, path));
    GlobalConfig loaded;
    loaded.draw3D = &draw3D;
    loadConfig(loaded, path);
    EXPECT_EQ(loaded.chordNoteLength, 480);
    EXPECT_EQ(loaded.chordArpeggio, 12);
    EXPECT_EQ(loaded.tutorAutoDelay, 9999);
    EXPECT_EQ(loaded.tutorMeasureCount, 4);
    EXPECT_EQ(draw3D, 1);

    // A short file gives what it has; a word out of range keeps its default.
    platform::DosFile file;
    ASSERT_TRUE(file.open(path, platform::DosFile::Mode::Write));
    // Low byte first, the words are 16, which is accepted, and 32767, which is above 480 and
    // ignored. The single fifth byte is half a word, so loading stops there.
    const uint8_t bytes[] = {0x10, 0x00, 0xFF, 0x7F, 0x05};
    file.write(bytes, sizeof bytes);
    ASSERT_TRUE(file.close());
    GlobalConfig partial;
    partial.draw3D = &draw3D;
    loadConfig(partial, path);
    EXPECT_EQ(partial.chordNoteLength, 16);
    EXPECT_EQ(partial.chordArpeggio, 0);
    EXPECT_EQ(partial.tutorAutoDelay, 0);
    // The load ended before the last word, so the 1 from the previous load remains.
    EXPECT_EQ(draw3D, 1);
}

}  // namespace lyrics_config_test
