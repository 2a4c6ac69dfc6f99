// The fixture songs go through the song file and come back drawable: every measure can be
// shown, each is drawn exactly as wide as its width, and the cursor reaches every column.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/surface.h"
#include "song/song.h"
#include "song/song_file.h"
#include "tests/score/score_fixtures.h"
#include "tests/support/scratch_folder.h"
#include "ui/graphics.h"
#include "ui/hooks.h"
#include "ui/scroll_bar.h"
#include "views/notation.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

void loadSongControlSprites();
void freeSpriteSets();

namespace {

class ScoreFixtureSongs : public ::testing::TestWithParam<ScoreFixtureSong> {
  protected:
    void SetUp() override {
        scratch_.emplace("score-fixtures");
        ASSERT_TRUE(scratch_->ok());
        folder_ = scratch_->path();
        const char* share = std::getenv("KORVA_SHARE_DIR");
        ASSERT_NE(share, nullptr);
        ASSERT_EQ(std::system(("cp '" + std::string(share) + "'/*.spr '" + folder_ + "'").c_str()),
                  0);
        programHooks.releaseMemory = releaseSongMemory;
        startGraphics();
        loadSongControlSprites();
        createScoreView();
        measureScrollBar = &bar_;
        songHooks.measureWidth = measureWidth;
        song = createSong();
        song->newSong();
    }
    void TearDown() override {
        measureScrollBar = nullptr;
        destroySong();
        songHooks = SongHooks();
        freeScoreView();
        freeSpriteSets();
        endGraphics();
        scratch_.reset();
    }
    static int marker(int column) {
        return platform::pagePixel(0, layout::screenXOfColumn(column), layout::kMarkerRowY);
    }

    Song* song = nullptr;
    ScrollBar bar_{layout::kMeasureBarLeft,
                   layout::kMeasureBarTop,
                   layout::kMeasureBarRight,
                   layout::kMeasureBarBottom,
                   1,
                   999,
                   1,
                   0,
                   7,
                   7,
                   7,
                   0,
                   1,
                   1};

  private:
    std::string folder_;
    std::optional<ScratchFolder> scratch_;
};

TEST_P(ScoreFixtureSongs, SavedOpenedAndDrawnAsWideAsMeasured) {
    GetParam().build(*song);
    ASSERT_EQ(saveSongFile(*song, GetParam().fileName), FileResult::ok);
    ASSERT_EQ(openSongFile(*song, GetParam().fileName), FileResult::ok);
    ASSERT_GT(song->measureCount(), 1);
    int32_t columns = 0;
    for (int32_t i = 0; i < song->measureCount(); ++i) {
        gotoMeasure(i);
        Measure* m = song->currentMeasure();
        columns += m->columns.count;
        const int start = scoreView.measureColumn;
        EXPECT_EQ(marker(start), kMarkerMeasure) << "measure " << i + 1;
        if (start + m->width <= 58) {
            EXPECT_EQ(marker(start + m->width), kMarkerMeasure) << "measure " << i + 1;
        }
    }
    // From the first column, the cursor walks through every column to the last.
    song->gotoMeasure(0)->columns.toFirst();
    gotoMeasure(0);
    toggleCursor();
    for (int32_t k = 1; k < columns; ++k) {
        const std::pair<Measure*, Column*> before{song->currentMeasure(),
                                                  song->currentMeasure()->columns.cursorItem()};
        cursorRight();
        EXPECT_NE(before, std::make_pair(song->currentMeasure(),
                                         song->currentMeasure()->columns.cursorItem()))
            << "step " << k;
    }
    EXPECT_EQ(song->measureIndex(song->currentMeasure()), song->measureCount() - 1);
    EXPECT_TRUE(song->currentMeasure()->columns.cursorIsLast());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ScoreFixtureSongs, ::testing::ValuesIn(scoreFixtureSongs()),
                         [](const ::testing::TestParamInfo<ScoreFixtureSong>& info) {
                             std::string name = info.param.fileName;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
