// Time from the last byte of a note-on at the MIDI input to its key mark on the keyboard
// picture and its note-head mark on the score, through the MPU-401's interrupt handler, the
// input ring and sight-reading's own wait (which sleeps a millisecond when nothing came).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/support/delivered_files.h"
#include "core/hooks.h"
#include "piano3d/piano_installer.h"
#include "piano3d/piano_pictures.h"
#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "platform/surface.h"
#include "platform/test_doubles.h"
#include "shell/controls.h"
#include "shell/program_state.h"
#include "shell/screen_buffers.h"
#include "shell/screen_links.h"
#include "shell/sight_read.h"
#include "shell/sound_links.h"
#include "song/song.h"
#include "sound/play_song.h"
#include "sound/sound_device.h"
#include "ui/graphics.h"
#include "ui/sprite_sets.h"
#include "views/keyboard_view.h"
#include "views/piano_files.h"
#include "views/score_view.h"

namespace sight_read_bench {

using Clock = std::chrono::steady_clock;

constexpr int kLow = 72, kHigh = 76;

// Twenty measures of eight columns, each a two-note chord.
void buildSong(Song& song) {
    song.newSong();
    for (int i = 0; i < 20; ++i) {
        if (i > 0) song.appendMeasureAfter();
        Measure& m = *song.currentMeasure();
        m.deleteAllColumns();
        m.insertColumnFirst(Column{});
        for (int k = 0; k < 8; ++k) {
            Column c;
            c.addNote(kTreble, kLow, 3, kNoChord);
            c.addNote(kTreble, kHigh, 3, kNoChord);
            m.columns.toLast();
            m.insertColumnBefore(c);
        }
    }
    song.measures.toFirst();
    song.currentMeasure()->columns.toFirst();
}

// The program's screen as start-up leaves it, in a scratch folder with the delivered files and
// freshly rendered keyboard pictures, and sight-reading started on the MPU-401.
void startProgram() {
    static bool started = false;
    if (started) return;
    started = true;
    const std::string delivered = deliveredFiles("tutor_bench", "piano88.pnt");
    char folder[] = "/tmp/tutor-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(delivered))
        std::filesystem::copy(entry.path(),
                              std::filesystem::path(folder) / entry.path().filename());
    if (chdir(folder) != 0) std::abort();

    platform::setClockMode(platform::ClockMode::Real);
    platform::MachineConfig config;
    config.midi = "loop";
    platform::configureMachine(config);
    programHooks.releaseMemory = releaseSongMemory;

    soundDeviceCode = 3;
    openSound();
    startGraphics();
    buildSong(*createSong());
    loadNotationSprites();
    loadSongControlSprites();
    allocateScreenBuffers();
    createScoreView();
    createControls();
    linkScreens();
    linkPlayback();
    loadPianoTables();
    for (int i = 0; i < kPictureCount; ++i) {
        renderPianoPicture(*pianoFiles.models[i], kPianoPictures[i]);
        if (!storePianoPicture(kPianoPictures[i])) std::abort();
    }
    loadFlatPicture();
    platform::setActivePage(0);
    platform::clearPage();
    applyProgramPalette();
    drawKeyboard();
    tutorMeasureCount = 999;
    if (!sightReadBegin(*theSong)) std::abort();
}

void untilDone(const uint8_t& flag, uint8_t wanted) {
    while (flag != wanted) sightReadStep();
}

// The chord's second key passes the column; both keys go up.
void passColumn() {
    platform::loopInput({0x90, kHigh, 0x40});
    untilDone(sightReadPressed[kLow], 0);
    platform::loopInput({0x80, kLow, 0x00, 0x80, kHigh, 0x00});
    untilDone(playKeyMarks[kHigh], 0);
}

// The note-on is there when the loop looks: the handling alone.
void BM_NoteOnToMarks(benchmark::State& state) {
    startProgram();
    for (auto _ : state) {
        platform::loopInput({0x90, kLow});
        const auto start = Clock::now();
        platform::loopInput({0x40});
        untilDone(sightReadPressed[kLow], 1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        passColumn();
    }
}
BENCHMARK(BM_NoteOnToMarks)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The note-on comes from another thread at any moment of the loop's wait, as a keyboard's does.
void BM_NoteOnWhileWaiting(benchmark::State& state) {
    startProgram();
    int phase = 0;
    for (auto _ : state) {
        std::atomic<Clock::rep> sentAt{0};
        std::thread keyboard([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + 97 * (phase++ % 11)));
            platform::loopInput({0x90, kLow});
            sentAt = Clock::now().time_since_epoch().count();
            platform::loopInput({0x40});
        });
        untilDone(sightReadPressed[kLow], 1);
        const auto done = Clock::now();
        keyboard.join();
        const Clock::time_point sent{Clock::duration(sentAt.load())};
        state.SetIterationTime(std::chrono::duration<double>(done - sent).count());
        passColumn();
    }
}
BENCHMARK(BM_NoteOnWhileWaiting)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace sight_read_bench
