// The largest song: 999 measures of 16 columns with 4 notes in each clef. Reading and writing
// it (in memory and through the DOS files), and the spelling step of "Relayout all".
#include <benchmark/benchmark.h>

#include <vector>

#include "core/hooks.h"
#include "platform/dos.h"
#include "song/song.h"
#include "song/song_file.h"
#include "song/spelling.h"

namespace {

Song& bigSong() {
    static Song* song = [] {
        programHooks.releaseMemory = releaseSongMemory;
        Song* s = createSong();
        s->newSong();
        s->textMode = kTextChordLabels;
        // Chords of changing keys and roots so that spelling and naming have real work.
        const int roots[4] = {0, 5, 7, 9};
        for (int m = 0; m < kMaxMeasures; ++m) {
            s->currentKey = static_cast<int16_t>(m % 16);
            if (m > 0) s->appendMeasureAfter();
            Measure& measure = *s->currentMeasure();
            measure.deleteAllColumns();
            measure.setLyric("la la la");
            for (int c = 0; c < 16; ++c) {
                Column column;
                column.measure = &measure;
                int root = roots[(m + c / 4) % 4] + (c % 3);
                for (int offset : {0, 4, 7, 11}) column.addNote(kTreble, 60 + root + offset, 1, 25);
                for (int offset : {0, 7, 12, 16}) column.addNote(kBass, 36 + root + offset, 1, 25);
                measure.columns.toLast();
                measure.insertColumn(column);
            }
        }
        s->relayoutAll();
        return s;
    }();
    return *song;
}

std::vector<uint8_t> bigImage() {
    Song& song = bigSong();
    MemoryOutput out;
    writeSongFileImage(out, song.settings, song.textMode, song.measures);
    return out.data;
}

void readInMemory(benchmark::State& state) {
    std::vector<uint8_t> image = bigImage();
    for (auto _ : state) {
        auto* contents = new SongFileContents;
        if (readSongBytes(image.data(), image.size(), *contents) != FileResult::ok)
            state.SkipWithError("read failed");
        state.PauseTiming();  // freeing the song is not reading it
        delete contents;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(readInMemory)->Unit(benchmark::kMillisecond);

// Opening one song after another: reading it and freeing it again, so that the far heap's
// reuse of freed blocks is part of the figure.
void readAndFreeInMemory(benchmark::State& state) {
    std::vector<uint8_t> image = bigImage();
    for (auto _ : state) {
        SongFileContents contents;
        if (readSongBytes(image.data(), image.size(), contents) != FileResult::ok)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(readAndFreeInMemory)->Unit(benchmark::kMillisecond);

void writeInMemory(benchmark::State& state) {
    Song& song = bigSong();
    for (auto _ : state) {
        MemoryOutput out;
        out.data.reserve(1 << 21);
        writeSongFileImage(out, song.settings, song.textMode, song.measures);
        benchmark::DoNotOptimize(out.data.size());
    }
}
BENCHMARK(writeInMemory)->Unit(benchmark::kMillisecond);

void saveFile(benchmark::State& state) {
    Song& song = bigSong();
    platform::dosMakeDir("SONGBNCH");
    for (auto _ : state) {
        if (writeSongFile("SONGBNCH\\BIG.PNO", song.settings, song.textMode, song.measures) !=
            FileResult::ok)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(saveFile)->Unit(benchmark::kMillisecond);

void openFile(benchmark::State& state) {
    Song& song = bigSong();
    platform::dosMakeDir("SONGBNCH");
    writeSongFile("SONGBNCH\\BIG.PNO", song.settings, song.textMode, song.measures);
    for (auto _ : state) {
        auto* contents = new SongFileContents;
        if (readSongFile("SONGBNCH\\BIG.PNO", *contents) != FileResult::ok)
            state.SkipWithError("read failed");
        state.PauseTiming();
        delete contents;
        state.ResumeTiming();
    }
}
BENCHMARK(openFile)->Unit(benchmark::kMillisecond);

// The spelling step of Relayout all: accidentals, chord recognition and names of every measure.
void relayoutSpelling(benchmark::State& state) {
    Song& song = bigSong();
    for (auto _ : state) {
        song.measures.forEach([](Measure* measure) { prepareMeasure(*measure); });
    }
}
BENCHMARK(relayoutSpelling)->Unit(benchmark::kMillisecond);

}  // namespace
