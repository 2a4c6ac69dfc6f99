// Writes every fixture song as a song file and draws it, screen by screen, into proof sheets:
//   score_proof_sheets SHARE_DIR PROOF_DIR FIXTURE_DIR
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/hooks.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "song/song.h"
#include "song/song_file.h"
#include "tests/score/score_fixtures.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "views/notation.h"
#include "views/score_panels.h"
#include "views/score_view.h"
#include "views/screen_layout.h"
#include "views/top_line.h"

// Turns each fixture song into PNG pictures of its score. main sets up graphics, sprites, the
// score view and a measure scroll bar, then builds, saves and reopens one shared song per fixture.
// For each screen, drawScreen paints the page and firstHidden gives the measure that starts the
// next one, until it returns -1. A failed file or picture is counted and the run goes on, to end
// with status 1.
void loadSongControlSprites();
void freeSpriteSets();

namespace {

// The first measure that does not fit on the screen from `from`, or -1.
int32_t firstHidden(Song& song, int32_t from) {
    // Columns counted as taken before any measure: 3 on the song's first screen, 6 on later ones.
    int c = from == 0 ? 3 : 6;
    for (int32_t i = from; i < song.measureCount(); ++i) {
        c += song.gotoMeasure(i)->width;
        // A measure too wide even on its own counts as shown, so the result is larger than from
        // and the loop in main moves on.
        if (c > layout::kScoreColumns) return i == from ? i + 1 : i;
    }
    return -1;
}

void drawScreen(Song& song, int32_t index, const char* shows) {
    platform::setActivePage(0);
    platform::setViewport(0, 0, 639, 349, true);
    platform::setFillStyle(platform::SOLID_FILL, 7);
    platform::bar(0, 0, 639, 349);
    drawTopLine();
    gotoMeasure(index);
    toggleCursor();
    drawKeySignatureBox();
    drawTitleArea();
    drawText(8, 340, shows, 15, 1, false);
    (void)song;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: score_proof_sheets SHARE_DIR PROOF_DIR FIXTURE_DIR\n");
        return 2;
    }
    // Used after both folder changes, so a relative PROOF_DIR is taken from inside FIXTURE_DIR.
    const std::string proof = argv[2];
    if (chdir(argv[1]) != 0) return 1;
    startGraphics();
    applyProgramPalette();
    loadSongControlSprites();
    createScoreView();
    ScrollBar bar(layout::kMeasureBarLeft, layout::kMeasureBarTop, layout::kMeasureBarRight,
                  layout::kMeasureBarBottom, 1, 1, 1, 0, 7, 7, 7, 0, 1, 1);
    measureScrollBar = &bar;
    songHooks.measureWidth = measureWidth;
    Song* song = createSong();
    if (chdir(argv[3]) != 0) return 1;
    int failures = 0;
    for (const ScoreFixtureSong& fixture : scoreFixtureSongs()) {
        song->newSong();
        fixture.build(*song);
        // Reading the file back before drawing makes the sheets show what the file holds, not just
        // what build made.
        if (saveSongFile(*song, fixture.fileName) != FileResult::ok ||
            openSongFile(*song, fixture.fileName) != FileResult::ok) {
            std::fprintf(stderr, "cannot write and read %s\n", fixture.fileName);
            ++failures;
            continue;
        }
        bar.maximum = static_cast<int16_t>(song->measureCount());
        int sheet = 1;
        for (int32_t index = 0; index >= 0; index = firstHidden(*song, index), ++sheet) {
            drawScreen(*song, index, fixture.shows);
            std::string name = fixture.fileName;
            name = proof + "/score-" + name.substr(0, name.find('.')) + "-" +
                   std::to_string(sheet) + ".png";
            if (!platform::writeSnapshot(name.c_str())) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                ++failures;
            }
        }
    }
    measureScrollBar = nullptr;
    destroySong();
    freeScoreView();
    freeSpriteSets();
    endGraphics();
    return failures == 0 ? 0 : 1;
}
