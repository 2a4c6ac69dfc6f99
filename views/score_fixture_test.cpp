// The host side of the score fixture: a temporary folder with the delivered sprite sets.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "views/score_test_fixture.h"

void ScoreFixture::SetUp() {
    scratch_.emplace("score");
    ASSERT_TRUE(scratch_->ok());
    folder_ = scratch_->path();
    const char* share = std::getenv("KORVA_SHARE_DIR");
    const std::string shareDir = share != nullptr ? share : scratch_->previous() + "/share/korva";
    // The quotes protect the folder names, while *.spr stays outside them so that the shell
    // expands it. A failed copy ends SetUp here.
    ASSERT_EQ(std::system(("cp '" + shareDir + "'/*.spr '" + folder_ + "'").c_str()), 0);
    // Saved before the hook is replaced, so that TearDown can put the old set back.
    savedHooks_ = programHooks;
    programHooks.releaseMemory = releaseSongMemory;
    startGraphics();
    loadSongControlSprites();
    songHooks.measureWidth = measureWidth;
    song = createSong();
    song->newSong();
    createScoreView();
    bar = new ScrollBar(layout::kMeasureBarLeft, layout::kMeasureBarTop, layout::kMeasureBarRight,
                        layout::kMeasureBarBottom, 1, 1, 1, 0, 7, 7, 7, 0, 1, 1);
    measureScrollBar = bar;
}

void ScoreFixture::TearDown() {
    // The global pointer is cleared before the bar it shares with the fixture is deleted.
    measureScrollBar = nullptr;
    delete bar;
    freeScoreView();
    destroySong();
    songHooks = SongHooks();
    scoreViewHooks = ScoreViewHooks();
    freeSpriteSets();
    endGraphics();
    programHooks = savedHooks_;
    // A shortage raised by one test must not look like a failure in the next.
    farAllocFailed = 0;
    scratch_.reset();
}
