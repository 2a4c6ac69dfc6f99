// The measure buffer over a 999-measure song of dense measures, as the Measure Editing command
// runs it after its dialog: Copy of every measure, Paste of them into an empty song, and a Merge
// of 100 buffered measures into 100 song measures, each with the song laid out again.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/support/delivered_files.h"
#include "bench/support/dense_song.h"
#include "core/hooks.h"
#include "edit/measure_edit.h"
#include "song/song.h"
#include "ui/graphics.h"
#include "views/notation.h"

void loadSongControlSprites();

namespace measure_edit_bench {

const std::string kDeliveredFiles = deliveredFiles("measure_edit_bench", "songctrl.spr");

void fill(Song& song, int count) {
    song.deleteAllMeasures();
    song.measures.cursor = nullptr;
    song.appendMeasureAfter();
    for (int i = 0; i < count; ++i) {
        if (i > 0) song.appendMeasureAfter();
        fillDenseMeasure(*song.currentMeasure(), i, true);
    }
    song.relayoutAll();
    song.gotoMeasure(0);
}

struct Setup {
    Song* song = nullptr;
    Setup() {
        if (chdir(kDeliveredFiles.c_str()) != 0) std::abort();
        startGraphics();
        loadSongControlSprites();
        songHooks.measureWidth = measureWidth;
        programHooks.releaseMemory = releaseSongMemory;
        song = createSong();
        song->newSong();
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_CopyAllOf999(benchmark::State& state) {
    Song& song = *setup().song;
    fill(song, kMaxMeasures);
    for (auto _ : state) {
        copyMeasures(song, 0, kMaxMeasures - 1, kBothClefs);
        benchmark::DoNotOptimize(song.measureBuffer.count);
    }
    song.emptyBuffer();
}
BENCHMARK(BM_CopyAllOf999)->Unit(benchmark::kMillisecond);

void BM_Paste998IntoAnEmptySong(benchmark::State& state) {
    Song& song = *setup().song;
    for (auto _ : state) {
        state.PauseTiming();
        fill(song, kMaxMeasures - 1);
        copyMeasures(song, 0, kMaxMeasures - 2, kBothClefs);
        // The buffer stays; the song becomes a new empty one.
        fill(song, 0);
        state.ResumeTiming();
        pasteMeasures(song, 1);
        benchmark::DoNotOptimize(song.measureCount());
    }
}
BENCHMARK(BM_Paste998IntoAnEmptySong)->Unit(benchmark::kMillisecond);

void BM_Merge100Into100(benchmark::State& state) {
    Song& song = *setup().song;
    for (auto _ : state) {
        state.PauseTiming();
        fill(song, 200);
        copyMeasures(song, 100, 199, kBothClefs);
        song.gotoMeasure(0);
        state.ResumeTiming();
        mergeMeasures(song, 1);
        benchmark::DoNotOptimize(song.measureCount());
    }
}
BENCHMARK(BM_Merge100Into100)->Unit(benchmark::kMillisecond);

}  // namespace measure_edit_bench
