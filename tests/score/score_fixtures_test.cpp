// The fixture songs go through the song file and come back drawable: every measure can be
// shown, each is drawn exactly as wide as its width, and the cursor reaches every column; their
// triplets with rests keep the mark over their notes.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/hooks.h"
#include "platform/surface.h"
#include "song/song.h"
#include "song/song_file.h"
#include "tests/score/score_fixtures.h"
#include "tests/support/scratch_folder.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "ui/sprite.h"
#include "views/notation.h"
#include "views/notation_sprites.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

void loadSongControlSprites();
void freeSpriteSets();

namespace score_fixtures_test {

// The screen, the sprite sets, the score view and a new song.
class FixtureScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("score-fixtures");
        ASSERT_TRUE(scratch_->ok());
        folder_ = scratch_->path();
        const char* share = std::getenv("KORVA_SHARE_DIR");
        ASSERT_NE(share, nullptr);
        ASSERT_EQ(std::system(("cp '" + std::string(share) + "'/*.spr '" + folder_ + "'").c_str()),
                  0);
        // The hooks and measureScrollBar are globals, set here before newSong makes the first
        // measure so that the song code already finds them in place.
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
        // The global pointer refers to this fixture's own bar_, so it is cleared before the
        // fixture is destroyed.
        measureScrollBar = nullptr;
        destroySong();
        songHooks = SongHooks();
        freeScoreView();
        freeSpriteSets();
        endGraphics();
        scratch_.reset();
    }
    // Reads page 0 on the marker row at a score column, which shows whether a measure's marker was
    // drawn there.
    static int marker(int column) {
        return platform::pagePixel(0, layout::screenXOfColumn(column), layout::kMarkerRowY);
    }

    // Belongs to createSong and destroySong; it must not be used once TearDown has called the
    // latter.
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

// Adds a fixture song as parameter, while tests that need just the screen use FixtureScreen
// directly.
class ScoreFixtureSongs : public FixtureScreen,
                          public ::testing::WithParamInterface<ScoreFixtureSong> {};

// The file is opened into the same Song that was saved, so the later checks see what came through
// the file. Drawing is checked by the markers at both ends of each measure, and the cursor by
// counting its steps.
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
        // Read after gotoMeasure, which can change where the view places the measure.
        const int start = scoreView.measureColumn;
        EXPECT_EQ(marker(start), kMarkerMeasure) << "measure " << i + 1;
        // The end marker is checked only up to column 58: a measure starting at 6 is checked with
        // width 52, but not with 53.
        if (start + m->width <= 58) {
            EXPECT_EQ(marker(start + m->width), kMarkerMeasure) << "measure " << i + 1;
        }
    }
    // From the first column, the cursor walks through every column to the last.
    song->gotoMeasure(0)->columns.toFirst();
    gotoMeasure(0);
    toggleCursor();
    // Starts at 1 because the cursor already stands on the first column: 5 columns take 4 steps.
    for (int32_t k = 1; k < columns; ++k) {
        // Measure and column are compared together, so a step counts as a move whether or not it
        // crosses a bar line.
        const std::pair<Measure*, Column*> before{song->currentMeasure(),
                                                  song->currentMeasure()->columns.cursorItem()};
        cursorRight();
        EXPECT_NE(before, std::make_pair(song->currentMeasure(),
                                         song->currentMeasure()->columns.cursorItem()))
            << "step " << k;
    }
    // Arriving at the very last column after exactly columns - 1 moves shows that no column was
    // passed over.
    EXPECT_EQ(song->measureIndex(song->currentMeasure()), song->measureCount() - 1);
    EXPECT_TRUE(song->currentMeasure()->columns.cursorIsLast());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ScoreFixtureSongs, ::testing::ValuesIn(scoreFixtureSongs()),
                         [](const ::testing::TestParamInfo<ScoreFixtureSong>& info) {
                             // googletest allows no dot in a parameter name, so SIGNS.PNO is
                             // listed as SIGNS.
                             std::string name = info.param.fileName;
                             return name.substr(0, name.find('.'));
                         });

// Whether every ink bit of the notation record drawn at the viewport place shows ink.
bool symbolAt(int record, int viewX, int viewY) {
    const Sprite& s = notation::symbol(record, false);
    int bits = 0;
    for (int row = 0; row < s.pixelHeight(); ++row)
        for (int col = 0; col < s.pixelWidth(); ++col) {
            // The leftmost pixel is the high bit of its byte: column 10 is in byte 1 under mask
            // 0x20. Clear bits are skipped, so other drawing between the symbol's strokes does not
            // matter.
            if ((s.bits[row * s.widthBytes + col / 8] & (0x80 >> (col % 8))) == 0) continue;
            ++bits;
            const int x = layout::kScoreLeft + viewX + s.dx + col;
            const int y = layout::kScoreTop + viewY + s.dy + row;
            if (platform::pagePixel(0, x, y) != notationColours.ink) return false;
        }
    // A record without a single ink bit does not count as found.
    return bits > 0;
}

// The y of an upward stem's end within the score area, at 8 pixels a staffLine step: staffLine 10
// gives 52 for a note on a line and 56 otherwise. Smaller values are higher on the screen.
int stemTop(const Note& note) {
    return 8 * note.staffLine - (note.onLine() ? 28 : 24);
}

// Collects each clef's triplets in BEAMS.PNO, keeps those with a rest, and looks for the mark in
// the pixels of page 0.
TEST_F(FixtureScreen, TripletsWithRestsKeepTheirMarkInsideTheScoreOverTheirNotes) {
    for (const ScoreFixtureSong& fixture : scoreFixtureSongs())
        if (std::string(fixture.fileName) == "BEAMS.PNO") fixture.build(*song);
    // The song is built in memory here and not opened from a file, so it is laid out before xPos
    // and staffLine are used.
    song->relayoutAll();
    int groups = 0;
    for (int32_t i = 0; i < song->measureCount(); ++i) {
        gotoMeasure(i);
        toggleCursor();
        for (int clef : {kTreble, kBass}) {
            std::vector<Column*> columns;
            song->currentMeasure()->columns.forEach([&](Column* c) {
                // Columns without an entry in this clef are left out, so the three members of a
                // triplet are neighbours in the list even if the other clef has columns between
                // them.
                if (c->hasNotes(clef)) columns.push_back(c);
            });
            // Written as k + 2 < size because the size is unsigned: size - 2 would wrap around for
            // a list of fewer than two columns.
            for (std::size_t k = 0; k + 2 < columns.size(); ++k) {
                if (!columns[k]->triplet(clef) || !columns[k + 1]->triplet(clef) ||
                    !columns[k + 2]->triplet(clef))
                    continue;
                const Note* entries[3];
                bool withRest = false;
                // Starts far below any stem, so the first sounding note replaces it.
                int highest = 1 << 20;
                for (int j = 0; j < 3; ++j) {
                    entries[j] = columns[k + j]->notes[clef].firstItem();
                    if (entries[j]->isRest())
                        withRest = true;
                    else
                        highest = std::min(highest, stemTop(*entries[j]));
                }
                // Taken before k moves on; the mark is expected at the middle entry's position,
                // even when that entry is a rest.
                const int middleX = 8 * columns[k + 1]->xPos;
                // Together with the loop's own step this passes the whole group, so six triplet
                // columns in a row are read as 0-2 and 3-5, not as overlapping threes.
                k += 2;
                if (!withRest) continue;
                ++groups;
                SCOPED_TRACE("measure " + std::to_string(i + 1) + " clef " + std::to_string(clef));
                // The "3" stands inside the area, above the notes' stems and close to them.
                bool found = false;
                // Tries each row from 40 to 8 pixels above the highest stem, but none above the
                // score area: a stem top at 60 gives rows 20 to 52, one at 30 gives rows 0 to 22.
                for (int y = std::max(0, highest - 40); y <= highest - 8 && !found; ++y)
                    found = symbolAt(notation::kTripletRecord, middleX, y);
                EXPECT_TRUE(found);
                // Beamed notes after a leading rest keep their stems' own length.
                if (entries[0]->isRest() && columns[k]->beamed(clef)) {
                    // k already points at the group's last column, so k - 2 + j is entry j. Two
                    // pixels above the normal stem end must still be paper; a stem lengthened to
                    // reach its beam would leave ink there.
                    for (int j = 1; j < 3; ++j) {
                        const int x = layout::kScoreLeft + 8 * columns[k - 2 + j]->xPos + 9;
                        const int y = layout::kScoreTop + stemTop(*entries[j]) - 2;
                        EXPECT_EQ(platform::pagePixel(0, x, y), notationColours.paper) << j;
                    }
                }
            }
        }
    }
    // The three groups are 72-rest-76 and rest-74-77 in the treble and 43-rest-47 in the bass;
    // without this count the test would pass if no triplet were recognized.
    EXPECT_EQ(groups, 3);
}

}  // namespace score_fixtures_test
