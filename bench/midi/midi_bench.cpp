// korvatool import and export of the largest score: a 999-measure two-track MIDI file with a
// sixteenth-note melody and an eighth-note bass of two-note chords (about 32 000 notes),
// imported through the DOS files, notated into both clefs, and the song exported again.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <vector>

#include "core/hooks.h"
#include "midi/midi_export.h"
#include "midi/midi_import.h"
#include "midi/midi_test_files.h"
#include "platform/dos.h"
#include "song/song.h"
#include "song/song_file.h"

namespace {

// Builds a two-track MIDI file in memory, writes it through the DOS layer and times the work in
// each direction. The import benchmark repeats scan, import and save; the export benchmark imports
// once, untimed, and then repeats only the export. Both work on theSong, which setUp creates if
// there is none yet, and both delete their files at the end.
constexpr const char* kMidiPath = "KORVABEN.MID";
constexpr const char* kSongPath = "KORVABEN.PNO";
constexpr const char* kExportPath = "KORVABEX.MID";
constexpr int kMeasures = 999;

void quiet(const char*) {}

// Delta times carry the rhythm. With 480 ticks to a quarter, a sixteenth is 120 ticks, 100
// sounding and 20 of gap, and a bass eighth is 240, 210 sounding and 30 of gap. The gap is held in
// melodyRest or bassRest and becomes the delta of the next note-on. Both tracks therefore advance
// 16 x 120 = 8 x 240 = 1920 ticks a measure and stay aligned.
std::vector<uint8_t> denseFile() {
    const uint32_t division = 480;
    TrackBytes melody, bass;
    melody.name("Melody").tempo(0, 500000).timeSignature(0, 4, 2).keySignature(0, 2);
    melody.event(0, {0xC0, 0}).event(0, {0xB0, 7, 100});
    bass.name("Bass").event(0, {0xC1, 32});
    const int scale[8] = {0, 2, 4, 5, 7, 9, 11, 12};
    uint32_t melodyRest = 0, bassRest = 0;
    for (int m = 0; m < kMeasures; ++m) {
        for (int i = 0; i < 16; ++i) {
            uint8_t key = static_cast<uint8_t>(72 + scale[(m + i) % 8]);
            melody.event(melodyRest, {0x90, key, 90}).event(division / 4 - 20, {0x80, key, 0});
            melodyRest = 20;
        }
        for (int i = 0; i < 8; ++i) {
            uint8_t root = static_cast<uint8_t>(43 + scale[(m + i) % 8]);
            uint8_t fifth = static_cast<uint8_t>(root + 7);
            // The fifth has no status byte: it relies on running status from the 0x91 before it.
            // The next line ends both notes the same way, as note-ons with velocity 0, so no other
            // status may come between them in this track.
            bass.event(bassRest, {0x91, root, 80}).event(0, {fifth, 80});
            bass.event(division / 2 - 30, {root, 0}).event(0, {fifth, 0});
            bassRest = 30;
        }
    }
    // The last gap goes before the end-of-track event, so both tracks end exactly on the final bar
    // line.
    melody.end(melodyRest);
    bass.end(bassRest);
    return midiFile(1, division, {melody, bass});
}

void writeFile(const char* path, const std::vector<uint8_t>& bytes) {
    platform::DosFile file;
    if (!file.open(path, platform::DosFile::Mode::Write)) return;
    file.write(bytes.data(), bytes.size());
    file.close();
}

void setUp() {
    programHooks.releaseMemory = releaseSongMemory;
    programHooks.statusMessage = quiet;
    if (theSong == nullptr) createSong();
}

// The peak covers the whole process since it started and never falls, so a benchmark's figure
// includes whatever ran before it. Linux gives ru_maxrss in KiB.
int64_t peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What korvatool import does between its command line and the song file.
bool importSong(Song& song) {
    platform::DosFile file;
    if (!file.open(kMidiPath, platform::DosFile::Mode::Read)) return false;
    MidiInput in(file);
    MidiScan scan;
    if (scanMidiFile(in, scan) != kImportOk) return false;
    // The scan must come first: its result sets up the song here and supplies the default settings
    // for importTracks, which reads from the same MidiInput.
    startImportedSong(song, scan);
    return importTracks(song, in, scan, defaultImportSettings(scan), false) == kImportOk;
}

void importMidi(benchmark::State& state) {
    setUp();
    writeFile(kMidiPath, denseFile());
    for (auto _ : state) {
        if (!importSong(*theSong)) state.SkipWithError("import failed");
        // Saving is inside the timed loop, so the figure covers import and save together.
        if (saveSongFile(*theSong, kSongPath) != FileResult::ok) state.SkipWithError("save failed");
    }
    state.counters["measures"] = static_cast<double>(theSong->measureCount());
    state.counters["peak_KiB"] = static_cast<double>(peakKilobytes());
    platform::dosDelete(kMidiPath);
    platform::dosDelete(kSongPath);
}
BENCHMARK(importMidi)->Unit(benchmark::kMillisecond);

void exportMidi(benchmark::State& state) {
    setUp();
    writeFile(kMidiPath, denseFile());
    if (!importSong(*theSong)) state.SkipWithError("import failed");
    for (auto _ : state) {
        if (writeMidiExportFile(*theSong, kExportPath) != 0) state.SkipWithError("export failed");
    }
    platform::DosFile file;
    // The size is read once, after the timing; if the file can't be opened, the counter is left
    // out.
    if (file.open(kExportPath, platform::DosFile::Mode::Read)) {
        state.counters["bytes"] = static_cast<double>(file.size());
        file.close();
    }
    state.counters["peak_KiB"] = static_cast<double>(peakKilobytes());
    platform::dosDelete(kMidiPath);
    platform::dosDelete(kExportPath);
}
BENCHMARK(exportMidi)->Unit(benchmark::kMillisecond);

}  // namespace
