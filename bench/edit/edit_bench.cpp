// The key signature set over the whole of a 999-measure song of dense measures, as the Key
// Signature command does it after its dialog: every measure changed, the song laid out again,
// the key box and the score drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/support/delivered_files.h"
#include "bench/support/dense_song.h"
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

void BM_KeySignatureSongScope(benchmark::State& state) {
    static DenseScoreSong d(kDeliveredFiles);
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
