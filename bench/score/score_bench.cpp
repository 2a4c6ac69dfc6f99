// The score view's speed on a 999-measure song of dense measures: a whole redraw, one scroll
// step, and the layout pass over the whole song including the widths.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/support/delivered_files.h"
#include "bench/support/dense_song.h"
#include "core/hooks.h"
#include "platform/surface.h"
#include "song/song.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "views/notation.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

// Times drawing, scrolling, cursor movement and layout on one shared dense song. The first call of
// dense() builds it, ahead of the timed loops, and later benchmarks get the same object with
// whatever position the earlier ones left. Those that depend on a position therefore set it before
// their loop, through the song's own cursor, the view's gotoMeasure, or both.
void loadSongControlSprites();

namespace {

const std::string kDeliveredFiles = deliveredFiles("score_bench", "songctrl.spr");

DenseScoreSong& dense() {
    static DenseScoreSong song(kDeliveredFiles);
    return song;
}

void BM_RedrawScore(benchmark::State& state) {
    DenseScoreSong& d = dense();
    d.song->gotoMeasure(500)->columns.toFirst();
    gotoMeasure(500);
    for (auto _ : state) redrawScore();
}
BENCHMARK(BM_RedrawScore)->Unit(benchmark::kMicrosecond);

void BM_ScrollStep(benchmark::State& state) {
    // Called only to make sure the song exists before the view is moved.
    dense();
    gotoMeasure(500);
    toggleCursor();
    bool left = true;
    for (auto _ : state) {
        // Left and right steps of the same size alternate, so the view stays around measure 500
        // however many iterations run.
        if (left)
            scrollLeft(6);
        else
            scrollRight(6);
        left = !left;
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

void BM_CursorRightThroughTheSong(benchmark::State& state) {
    DenseScoreSong& d = dense();
    d.song->gotoMeasure(0)->columns.toFirst();
    gotoMeasure(0);
    toggleCursor();
    for (auto _ : state) {
        cursorRight();
        // At the last column of the last measure, index 998 of 999, the cursor goes back to the
        // start with the clock stopped, so the long jump isn't counted as a step.
        if (d.song->currentMeasure()->columns.cursorIsLast() &&
            d.song->measureIndex(d.song->currentMeasure()) == d.song->measureCount() - 1) {
            state.PauseTiming();
            d.song->gotoMeasure(0)->columns.toFirst();
            gotoMeasure(0);
            toggleCursor();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CursorRightThroughTheSong)->Unit(benchmark::kMicrosecond);

void BM_RelayoutAll(benchmark::State& state) {
    DenseScoreSong& d = dense();
    for (auto _ : state) {
        // Each pass marks every measure dirty again, so all passes start with the same work to do;
        // the marking itself is timed too.
        d.song->measures.forEach([](Measure* m) { m->dirty = 1; });
        d.song->relayoutAll();
    }
}
BENCHMARK(BM_RelayoutAll)->Unit(benchmark::kMillisecond);

}  // namespace
