// The key signature set over the whole of a 999-measure song of dense measures, as the Key
// Signature command does it after its dialog: every measure changed, the song laid out again,
// the key box and the score drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/support/delivered_files.h"
#include "edit/score_elements.h"
#include "platform/surface.h"
#include "song/song.h"
#include "ui/graphics.h"
#include "ui/scroll_bar.h"
#include "views/notation.h"
#include "views/score_panels.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

void loadSongControlSprites();

namespace {

const std::string kDeliveredFiles = deliveredFiles("edit_bench", "songctrl.spr");

// Four beats of eighths: treble chords with accidentals and a second, bass pairs.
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
    m.barType = kBarSingle;
}

struct DenseSong {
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

    DenseSong() {
        if (chdir(kDeliveredFiles.c_str()) != 0) std::abort();
        startGraphics();
        loadSongControlSprites();
        createScoreView();
        measureScrollBar = &bar;
        songHooks.measureWidth = measureWidth;
        song = createSong();
        song->newSong();
        song->textMode = kTextChordLabels;
        for (int i = 0; i < kMaxMeasures; ++i) {
            if (i > 0) song->appendMeasureAfter();
            Measure& m = *song->currentMeasure();
            m.key = static_cast<int16_t>(i / 8 % 16);
            fillDenseMeasure(m, i);
        }
        song->relayoutAll();
    }
};

void BM_KeySignatureSongScope(benchmark::State& state) {
    static DenseSong d;
    d.song->gotoMeasure(500)->columns.toFirst();
    gotoMeasure(500);
    int key = 0;
    for (auto _ : state) {
        key = (key + 5) % kKeyCount;
        setKeySignature(*d.song, key, kScopeSong);
        drawKeySignatureBox();
        redrawScore();
    }
}
BENCHMARK(BM_KeySignatureSongScope)->Unit(benchmark::kMillisecond);

}  // namespace
