/*
 * Drives the score view through its public functions and checks the outcome in three places: the
 * song's cursors, the scoreView fields with the scroll bar, and the pixels on the screen. Each
 * score test builds a song, calls gotoMeasure to render it, and then steps or toggles the cursor.
 * gotoMeasure leaves the cursor strip drawn, so tests that step take it off first. The last two
 * tests check the top line and the beat numbers by looking for colours and sprites.
 */
#include <utility>

#include "views/score_test_fixture.h"
#include "views/top_line.h"

namespace score_view_test {

constexpr int kQuarter = 5;

class ScoreViewTest : public ScoreFixture {
  protected:
    // A song of n measures in the keys given in turn, each with `columns` quarter columns.
    void makeSong(int n, int columns, std::vector<int> keys = {0}) {
        // Keys repeat in turn, so {0, 2, 10} over five measures gives 0, 2, 10, 0, 2. The list
        // must not be empty because its size is the divisor. Layout is done once, after all
        // columns exist.
        for (int i = 0; i < n; ++i) {
            Measure& m = addMeasure(keys[i % keys.size()], 4, 4, i == 0);
            for (int k = 0; k < columns; ++k) addColumn(m, kTreble, {60 + k % 12}, kQuarter);
        }
        song->relayoutAll();
    }
    // (measure index, column index) of the cursor.
    std::pair<int, int> position() {
        Measure* m = song->currentMeasure();
        const int measure = song->measureIndex(m);
        return {measure, static_cast<int>(m->columnIndex())};
    }
};

TEST_F(ScoreViewTest, NewSongShowsItsFirstMeasureAtColumnThree) {
    song->relayoutAll();
    gotoMeasure(0);
    // The first measure starts at column 3, where later ones start at 6 when gone to directly.
    EXPECT_EQ(scoreView.measureColumn, 3);
    EXPECT_EQ(marker(3), kMarkerMeasure);
    // The one empty column follows the 4/4 time signature.
    EXPECT_EQ(marker(7), kMarkerColumn);
    EXPECT_EQ(scoreView.cursorColumn, 7);
    EXPECT_EQ(bar->current, 1);
}

TEST_F(ScoreViewTest, SteppingRightAcrossABarLineChangesMeasureScrollBarAndKeyBox) {
    makeSong(2, 2, {0, 3});
    gotoMeasure(0);
    EXPECT_EQ(song->currentKey, 0);
    EXPECT_FALSE(spriteAt(notation::symbol(notation::kSharpRecord, true), 38, 56, 0));
    toggleCursor();
    while (song->measureIndex(song->currentMeasure()) == 0) cursorRight();
    toggleCursor();
    EXPECT_EQ(position(), std::make_pair(1, 0));
    EXPECT_EQ(bar->current, 2);
    EXPECT_EQ(scoreView.lastShownMeasure, 2);
    EXPECT_EQ(song->currentKey, 3);
    EXPECT_TRUE(spriteAt(notation::symbol(notation::kSharpRecord, true), 38, 56, 0));
    // And back.
    toggleCursor();
    cursorLeft();
    toggleCursor();
    // Index 2 is the empty column that follows the two quarters, so a single step left from the
    // second measure lands on the end of the first.
    EXPECT_EQ(position(), std::make_pair(0, 2));
    EXPECT_EQ(bar->current, 1);
    EXPECT_EQ(song->currentKey, 0);
}

TEST_F(ScoreViewTest, CursorVisitsEveryColumnAndScrollsBySixAtTheEdges) {
    makeSong(6, 5);
    // redrawScore returns to the column that was current before, so the column cursor is put on
    // the first one to make the walk start at (0, 0).
    song->gotoMeasure(0)->columns.toFirst();
    gotoMeasure(0);
    toggleCursor();
    std::vector<std::pair<int, int>> visited{position()};
    int scrolls = 0;
    for (int step = 0; step < 40; ++step) {
        const int before = scoreView.measureColumn;
        const Measure* m = song->currentMeasure();
        cursorRight();
        ASSERT_GE(scoreView.cursorColumn, 0);
        ASSERT_LE(scoreView.cursorColumn, 57);
        // Entering a measure changes measureColumn as well, so only steps that stay within one
        // measure are counted as scrolls.
        if (song->currentMeasure() == m && scoreView.measureColumn != before) {
            EXPECT_EQ(scoreView.measureColumn, before - 6);
            ++scrolls;
        }
        visited.push_back(position());
    }
    EXPECT_GT(scrolls, 0);
    // Every column in order, six per measure (five notes and the trailing empty one); at the
    // song's end the cursor stays on its last column.
    for (size_t i = 0; i < visited.size(); ++i) {
        // Six measures of six columns have indexes 0 to 35: step 17 is (2, 5), and steps 36 to 40
        // must stay on (5, 5).
        const int k = std::min(static_cast<int>(i), 35);
        EXPECT_EQ(visited[i], std::make_pair(k / 6, k % 6)) << i;
    }
    // 35 steps lead back to the first column and the other five press against the song's start.
    for (int step = 0; step < 40; ++step) {
        cursorLeft();
        ASSERT_GE(scoreView.cursorColumn, 0);
        ASSERT_LE(scoreView.cursorColumn, 57);
    }
    EXPECT_EQ(position(), std::make_pair(0, 0));
    EXPECT_EQ(bar->current, 1);
    // At the song's ends the cursor stays.
    cursorLeft();
    EXPECT_EQ(position(), std::make_pair(0, 0));
}

TEST_F(ScoreViewTest, CursorStripDrawnTwiceLeavesTheScoreUnchanged) {
    makeSong(3, 4);
    gotoMeasure(1);
    // The picture taken here includes the strip, because gotoMeasure ends with the cursor shown;
    // the toggle after it removes the strip.
    const std::vector<uint8_t> withCursor = scorePicture();
    toggleCursor();
    const std::vector<uint8_t> without = scorePicture();
    EXPECT_NE(withCursor, without);
    toggleCursor();
    toggleCursor();
    EXPECT_EQ(scorePicture(), without);
}

TEST_F(ScoreViewTest, MarkerRowHoldsTheMarkersOfTheVisibleMeasures) {
    makeSong(5, 3, {0, 2, 10});
    gotoMeasure(2);
    EXPECT_EQ(scoreView.measureColumn, 6);
    EXPECT_EQ(bar->current, 3);
    int columns = 0;
    song->measures.forEach([&](Measure* m) {
        m->columns.forEach([&](Column* column) {
            // Columns outside the view have no marker to compare.
            if (column->xPos < 0 || column->xPos > 58) return;
            EXPECT_EQ(marker(column->xPos), kMarkerColumn);
            ++columns;
        });
    });
    EXPECT_GT(columns, 8);
    // Measure boundaries lie one width apart, from the current measure's start.
    const std::vector<int> found = measureMarkers();
    ASSERT_GE(found.size(), 3u);
    EXPECT_TRUE(std::find(found.begin(), found.end(), 6) != found.end());
    EXPECT_EQ(marker(6 + song->gotoMeasure(2)->width), kMarkerMeasure);
    // Nothing else in the row.
    for (int x = layout::kScoreLeft; x <= layout::kScoreDrawRight; ++x) {
        const int p = pixel(x, 349);
        // Markers stand only on the first pixel of a cell, in colour 1 or 8; the other pixels of
        // the row must be 0.
        EXPECT_TRUE(p == 0 || ((x - layout::kScoreLeft) % 8 == 0 && (p == 1 || p == 8))) << x;
    }
}

TEST_F(ScoreViewTest, GotoMeasureAndScrollBarFollow) {
    makeSong(8, 2, {0, 1});
    gotoMeasure(5);
    EXPECT_EQ(song->measureIndex(song->currentMeasure()), 5);
    EXPECT_EQ(bar->current, 6);
    EXPECT_EQ(scoreView.lastShownMeasure, 6);
    // Keys alternate between 0 and 1, so the measure with index 5 has key 1, while the scroll bar
    // counts from 1 and shows 6.
    EXPECT_EQ(song->currentKey, 1);
    gotoMeasure(99);  // out of range: nothing changes
    EXPECT_EQ(bar->current, 6);
}

TEST_F(ScoreViewTest, EntryWindowIsClosedAroundARedraw) {
    // The hooks are plain function pointers, so their lambdas cannot capture and the state has to
    // be static. It is reset below because statics outlive a single run of the test.
    static std::vector<std::string> calls;
    static bool open;
    calls.clear();
    open = true;
    scoreViewHooks.entryWindowOpen = [] { return open; };
    scoreViewHooks.closeEntryWindow = [] {
        calls.push_back("close");
        open = false;
    };
    scoreViewHooks.reopenEntryWindow = [] {
        calls.push_back("reopen");
        open = true;
    };
    gotoMeasure(0);
    // gotoMeasure and the redrawScore inside it both guard the window, yet only one pair of calls
    // may appear, since the inner guard finds it closed.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "reopen"}));
}

TEST_F(ScoreViewTest, TopLineShowsNameModifiedMarkAndLowMemoryInRed) {
    drawTopLine();
    auto cellHas = [](int cell, int colour) {
        for (int y = 0; y < 8; ++y)
            for (int x = 8 * cell; x < 8 * cell + 8; ++x)
                if (pixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(cellHas(1, 15));    // "NONAME.PNO"
    // The mark stands two cells after the length of the name: 10 characters put it in cell 12.
    EXPECT_FALSE(cellHas(12, 10));  // no unsaved changes
    song->modified = 1;
    showModifiedMark();
    EXPECT_TRUE(cellHas(12, 10));
    EXPECT_FALSE(cellHas(63, 4));
    const std::size_t budget = platform::farHeapBudget();
    // Lowers the budget by all but 500 of the free bytes, which brings the figure under 1000 and
    // turns its background red (colour 4). The old budget is put back at the end, as it is shared
    // by the whole process.
    platform::setFarHeapBudget(budget - platform::farCoreLeft() + 500);
    showMemory(false);
    EXPECT_TRUE(cellHas(63, 4));
    platform::setFarHeapBudget(budget);
}

TEST_F(ScoreViewTest, BeatNumbersShowWholePartAndFractionSprites) {
    struct Case {
        // noteValue counts from halves: 0 for a half, 1 for a quarter, 2 for an eighth, so 3/8 is
        // numeral 3 over note value 2.
        Rational value;
        int fractionX;  // where the sprites go, -1 none
        int numeral, noteValue;
    };
    const Case cases[] = {
        {Rational(5, 2), 49 + 16, 1, 0},  // "2 " then 1 over a half
        {Rational(1, 4), 49 + 16, 1, 1},  // nothing written, fraction two cells on
        {Rational(3, 8), 49 + 16, 3, 2},
        {Rational(3), -1, 0, 0},
    };
    for (const Case& k : cases) {
        drawBeatNumber(49, 201, k.value);
        if (k.fractionX < 0) {
            // A whole number must leave the place of the fraction, two cells to the right, without
            // a numeral.
            EXPECT_FALSE(
                spriteAt(notation::controlSymbol(notation::kNumeralOneRecord), 49 + 16, 201, 15));
            continue;
        }
        EXPECT_TRUE(spriteAt(notation::controlSymbol(notation::kNumeralOneRecord + k.numeral - 1),
                             k.fractionX, 201, 15));
        EXPECT_TRUE(spriteAt(notation::controlSymbol(notation::kNoteValueHalfRecord + k.noteValue),
                             k.fractionX, 201, 15));
    }
}

}  // namespace score_view_test
