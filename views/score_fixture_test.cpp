// The host side of the score fixture: a temporary folder with the delivered sprite sets.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "views/score_test_fixture.h"

void ScoreFixture::SetUp() {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
    char folder[] = "/tmp/korva-score-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    const char* share = std::getenv("KORVA_SHARE_DIR");
    const std::string shareDir = share != nullptr ? share : savedCwd_ + "/share/korva";
    ASSERT_EQ(std::system(("cp '" + shareDir + "'/*.spr '" + folder_ + "'").c_str()), 0);
    ASSERT_EQ(chdir(folder), 0);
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
    measureScrollBar = nullptr;
    delete bar;
    freeScoreView();
    destroySong();
    songHooks = SongHooks();
    scoreViewHooks = ScoreViewHooks();
    freeSpriteSets();
    endGraphics();
    programHooks = savedHooks_;
    farAllocFailed = 0;
    ASSERT_EQ(chdir(savedCwd_.c_str()), 0);
    ASSERT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
}
