// The note-entry window's speed on a song of dense measures: one Toggle note with everything it
// redraws (the window's staff and notes, the key marks, the cursor and the key pointer), and
// opening the window (preparing the measure up to the column, copying it, drawing the window).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/support/delivered_files.h"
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

// Eighth-note chords with accidentals and seconds in both clefs, as a busy piece has them.
void fillDenseMeasure(Measure& m, int i) {
    m.deleteAllColumns();
    static const int treble[8][3] = {{72, 76, 79}, {73, 77, 80}, {74, 76, 77}, {71, 74, 78},
                                     {72, 75, 79}, {70, 74, 77}, {69, 72, 76}, {68, 71, 75}};
    for (int k = 0; k < 8; ++k) {
        Column c;
        for (int p : treble[(k + i) % 8]) c.addNote(kTreble, p, 3, kNoChord);
        c.addNote(kBass, 48 - (k % 4), 3, kNoChord);
        c.addNote(kBass, 43 - (k % 3), 3, kNoChord);
        m.columns.toLast();
        m.insertColumn(c);
    }
    m.columns.toLast();
    m.insertColumn(Column());
    m.barType = kBarSingle;
}

struct Session {
    ScrollBar bar{layout::kMeasureBarLeft,
                  layout::kMeasureBarTop,
                  layout::kMeasureBarRight,
                  layout::kMeasureBarBottom,
                  1,
                  kMaxMeasures,
                  1,
                  0,
                  7,
                  7,
                  7,
                  0,
                  1,
                  1};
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
        for (int i = 0; i < 40; ++i) {
            if (i > 0) song->appendMeasureAfter();
            Measure& m = *song->currentMeasure();
            m.key = static_cast<int16_t>(i % 16);
            fillDenseMeasure(m, i);
        }
        song->relayoutAll();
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
