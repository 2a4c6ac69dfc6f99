// Lateness of the sequencer's MIDI events against their schedule over a 60-second song on the
// real clock. An event is due at the timer interrupt that brings the tick count to its time;
// its schedule is that interrupt's place on the timer's ideal 120 Hz grid, so the figure holds
// the timer thread's lateness plus the sequencer's own reaction.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "song/song.h"
#include "sound/midi_image.h"
#include "sound/play_builder.h"
#include "sound/sequencer.h"
#include "sound/sound_device.h"

namespace {

std::vector<uint64_t> sendTimes;
uint64_t startMicros = 0;
bool recording = false;

// With the program's stop test the loop also reads the keyboard and the mouse (and so pumps the
// host's events) on every pass, as a real play does.
SoundDriver timingDriver(bool withStopTest) {
    SoundDriver d;
    if (withStopTest) setSoundDefaults(d, StopPromptHooks{});
    d.beginPlay = [] {
        recording = true;
        startMicros = platform::clockMicros();
    };
    d.stopMidiIn = [] { recording = false; };
    d.sendMidi = [](int16_t, int16_t, int16_t) {
        if (recording) sendTimes.push_back(platform::clockMicros());
    };
    return d;
}

// 25 measures of 4/4 at tempo 100 (one minute): eighths over quarters.
void fillSong(Song& song) {
    song.newSong();
    for (int m = 0; m < 25; ++m) {
        if (m > 0) song.appendMeasureAfter();
        Measure* measure = song.currentMeasure();
        for (int i = 0; i < 8; ++i) {
            Column column;
            column.addNote(kTreble, 72 + (i + m) % 12, 3, kNoChord);
            if (i % 2 == 0) column.addNote(kBass, 48 + (i + m) % 7, 5, kNoChord);
            measure->columns.toLast();
            measure->insertColumn(column);
        }
    }
    song.gotoMeasure(0);
}

// The first timer interrupt after which the handler's tick count reaches the tick.
uint32_t dueInterrupt(uint32_t tick, uint32_t microsPerTick) {
    uint32_t accumulator = 0, ticks = 0, interrupt = 0;
    while (ticks < tick) {
        accumulator += kMicrosPerInterrupt;
        if (accumulator > microsPerTick) {
            ticks += accumulator / microsPerTick;
            accumulator %= microsPerTick;
        }
        ++interrupt;
    }
    return interrupt;
}

// state.range(0): 1 on the real clock; 0 on the virtual clock, where the figures only check
// the schedule arithmetic (the loop lets time move in steps of 1 ms there). state.range(1): 1
// with the program's stop test.
void BM_SequencerEventLateness(benchmark::State& state) {
    platform::setClockMode(state.range(0) != 0 ? platform::ClockMode::Real
                                               : platform::ClockMode::Virtual);
    platform::configureMachine(platform::MachineConfig{});
    Song* song = createSong();
    fillSong(*song);
    EventList events;
    AttributeList attributes;
    buildPlayEvents(*song, events, &attributes, 999, false, false, false);
    // Absolute ticks of the events as the image holds them.
    std::vector<uint32_t> ticks;
    uint32_t now = 0;
    events.forEach([&](const PlayEvent* e) {
        now += e->delta;
        ticks.push_back(now);
    });
    std::vector<double> lateness;
    for (auto _ : state) {
        sendTimes.clear();
        sendTimes.reserve(ticks.size() + 64);
        playEventList(timingDriver(state.range(1) != 0), events, &attributes, 1);
        size_t played = std::min(ticks.size(), sendTimes.size());
        constexpr double kInterruptMicros = 9944.0 * 1e6 / 1193182.0;
        for (size_t i = 0; i < played; ++i) {
            double due = startMicros + dueInterrupt(ticks[i], 5000) * kInterruptMicros;
            lateness.push_back((static_cast<double>(sendTimes[i]) - due) / 1000.0);
        }
    }
    std::sort(lateness.begin(), lateness.end());
    state.counters["min_late_ms"] = lateness.front();
    state.counters["events"] = static_cast<double>(lateness.size());
    state.counters["median_late_ms"] = lateness[lateness.size() / 2];
    state.counters["p99_late_ms"] = lateness[lateness.size() * 99 / 100];
    state.counters["max_late_ms"] = lateness.back();
    freeEvents(events);
    freeAttributes(attributes);
    destroySong();
}
BENCHMARK(BM_SequencerEventLateness)
    ->ArgNames({"realClock", "stopTest"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Building the events and the image of the same song.
void BM_BuildEventsAndImage(benchmark::State& state) {
    Song* song = createSong();
    fillSong(*song);
    EventList events;
    for (auto _ : state) {
        buildPlayEvents(*song, events, nullptr, 999, false, false, false);
        MidiImage image = writeMidiImage(events);
        benchmark::DoNotOptimize(image.data);
        freeMidiImage(image);
    }
    freeEvents(events);
    destroySong();
}
BENCHMARK(BM_BuildEventsAndImage)->Unit(benchmark::kMicrosecond);

}  // namespace
