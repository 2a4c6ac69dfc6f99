// The lyric strip and the measure scroll bar while playing in Player mode, on the headless
// screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "platform/surface.h"
#include "song/test_support.h"
#include "sound/play_song.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"

namespace play_lyrics_test {

// The strip's text row as it stands on page 0.
std::vector<int> stripRow() {
    std::vector<int> pixels;
    for (int y = 18; y < 26; ++y)
        for (int x = 112; x <= 571; ++x) pixels.push_back(platform::pagePixel(0, x, y));
    return pixels;
}

// The row as the given texts draw it: the current lyric on colour 13, the rest on colour 0.
std::vector<int> expectedRow(const char* current, const char* following) {
    platform::setViewport(112, 9, 571, 32, true);
    platform::setFillStyle(platform::SOLID_FILL, 0);
    platform::bar(0, 9, 459, 16);
    drawText(0, 9, current, 15, 13, false);
    drawText(static_cast<int>(std::strlen(current)) * 8, 9, following, 15, 0, false);
    platform::setViewport(0, 0, 639, 349, true);
    return stripRow();
}

class LyricStripTest : public SongFixture {
  protected:
    void SetUp() override {
        SongFixture::SetUp();
        platform::setClockMode(platform::ClockMode::Virtual);
        platform::configureMachine(platform::MachineConfig{});
        startGraphics();
        savedDriver_ = soundDriver;
        soundDriver = SoundDriver{};
        playbackHooks = PlaybackHooks{};
        const char* lyrics[] = {"Hel-lo", "", "", "world", ""};
        for (int i = 0; i < 5; ++i) {
            if (i > 0) song->appendMeasureAfter();
            song->currentMeasure()->setLyric(lyrics[i]);
            Column c;
            c.addNote(kTreble, 60 + i, 9, kNoChord);
            song->currentMeasure()->insertColumn(c);
        }
        song->gotoMeasure(0);
    }
    void TearDown() override {
        endGraphics();
        soundDriver = savedDriver_;
        playbackHooks = PlaybackHooks{};
        SongFixture::TearDown();
    }
    SoundDriver savedDriver_;
};

TEST_F(LyricStripTest, ShowsTheComingLyricsWithOnePausePerRun) {
    ASSERT_TRUE(songHasLyricsAhead(*song));
    drawLyricStrip(*song, true);
    std::vector<int> drawn = stripRow();
    EXPECT_EQ(platform::pagePixel(0, 104, 8), 15);  // the frame
    EXPECT_EQ(drawn, expectedRow("Hel-lo", " < Pause... > world < Pause... >"));

    // On a redraw an empty current lyric leaves the strip alone; a first draw shows a pause.
    song->gotoMeasure(1);
    drawLyricStrip(*song, false);
    EXPECT_EQ(stripRow(), drawn);
    drawLyricStrip(*song, true);
    EXPECT_EQ(stripRow(), expectedRow("< Pause... >", " world < Pause... >"));

    song->gotoMeasure(4);
    EXPECT_FALSE(songHasLyricsAhead(*song));
}

TEST_F(LyricStripTest, PlayingMovesTheMeasureBarAndTheStripAlong) {
    ScrollBar bar(104, 220, 575, 234, 1, 5, 1, 0, 7, 7, 7, 0, 1, 1);
    bar.current = 1;
    playbackHooks.measureBar = &bar;
    playbackHooks.playerMode = [] { return true; };
    song->gotoMeasure(2);
    EXPECT_EQ(playSong(*song, 999, false), 0);
    // Measures 3 to 5 played: two new measures on the bar, the last one current. The strip
    // shows measure 4's lyric: measure 5 has none, so its redraw left the strip alone.
    EXPECT_EQ(bar.current, 3);
    EXPECT_EQ(song->measureIndex(song->currentMeasure()), 4);
    EXPECT_EQ(stripRow(), expectedRow("world", " < Pause... >"));
}

}  // namespace play_lyrics_test
