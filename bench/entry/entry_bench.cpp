// The note-entry window's speed on a song of dense measures: one Toggle note with everything it
// redraws (the window's staff and notes, the key marks, the cursor and the key pointer), and
// opening the window (preparing the measure up to the column, copying it, drawing the window).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/support/delivered_files.h"
#include "bench/support/dense_song.h"
#include "core/hooks.h"
#include "edit/entry_column.h"
#include "edit/entry_window.h"
#include "platform/surface.h"
#include "song/song.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "views/notation.h"
#include "views/piano_files.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

void loadSongControlSprites();

namespace {

const std::string kDeliveredFiles = deliveredFiles("entry_bench", "piano88.mrk");

struct Session {
    MeasureBar bar;
    Song* song = nullptr;

    Session() {
        if (chdir(kDeliveredFiles.c_str()) != 0) std::abort();
        startGraphics();
        loadSongControlSprites();
        createScoreView();
        loadPianoTables();
        createEntryWindowButtons();
        measureScrollBar = &bar;
        songHooks.measureWidth = measureWidth;
        song = createSong();
        song->newSong();
        fillDenseSong(*song, 40, 1, true);
        // The sixth column of measure 20: five columns of accidentals before it.
        song->gotoMeasure(20)->columns.toFirst();
        gotoMeasure(20);
        toggleCursor();
        for (int k = 0; k < 5; ++k) cursorRight();
        toggleCursor();
    }
};

Session& session() {
    static Session s;
    return s;
}

void BM_ToggleNote(benchmark::State& state) {
    session();
    openEntryWindow();
    entryClef = kTreble;
    entryCursor[kTreble] = {9, false};  // F in the space below line 9
    for (auto _ : state) runEntryOperation(toggleNote);
    closeEntryWindowDiscard();
}
BENCHMARK(BM_ToggleNote)->Unit(benchmark::kMicrosecond);

void BM_OpenWindow(benchmark::State& state) {
    session();
    for (auto _ : state) {
        openEntryWindow();
        state.PauseTiming();
        closeEntryWindowDiscard();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
