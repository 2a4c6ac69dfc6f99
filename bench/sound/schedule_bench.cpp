// Punctuality of what the program plays on the real clock, the way the playback loop plays it:
// the timer interrupts at 120 Hz, the main thread waits in idle() and, woken by the interrupt
// that makes a note due, sends it.
//
// Onsets: the notes go through a sound card into a WAV recording of the mixer; each onset found
// in the recording is compared with its interrupt's ideal time plus the output latency, in
// samples (the PC speaker's square wave starts at full level, so its onset is exact; the FM
// chip, written through its ports with a patch that starts at once and dies within
// milliseconds, rises over a few samples, so its errors are taken about their median).
// Delivery: the notes go to the MIDI loopback, which delivers each from a thread of its own;
// delivery times against the schedule, with the main thread made to sleep 15 ms at random.
//
// KORVA_BENCH_SECONDS sets the song's length (default 10; the figures quoted use 60).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/host/audio/mixer.h"
#include "platform/machine.h"
#include "platform/machine_setup.h"
#include "platform/test_doubles.h"
#include "sound/sound_device.h"

namespace {

constexpr uint16_t kDivisor = 9944;  // 120 Hz, as the playback loop programs it
constexpr int kNoteEvery = 30;       // interrupts: a note every quarter second
constexpr int kNoteLength = 15;      // interrupts

int songSeconds() {
    const char* text = std::getenv("KORVA_BENCH_SECONDS");
    int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 10;
}

double idealMicros(uint64_t start, int interrupt) {
    return static_cast<double>(start) +
           std::floor(static_cast<double>(interrupt) * kDivisor * 1e6 / 1193182.0);
}

std::atomic<int> interrupts{0};
platform::FarVector bios;
// The event time of each interrupt, taken by the handler as the playback loop's handler takes
// the one that reaches the tick it waits for.
std::vector<uint64_t> interruptTimes;

void countInterrupt() {
    int n = interrupts.load(std::memory_order_relaxed) + 1;
    if (n < static_cast<int>(interruptTimes.size())) interruptTimes[n] = platform::eventMicros();
    interrupts.store(n, std::memory_order_release);
    platform::chainInterrupt(bios);
}

// Burns a core until told to stop: the machine loaded as by a parallel build.
struct Load {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    explicit Load(int count) {
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([this] {
                volatile uint64_t x = 0;
                while (!stop.load(std::memory_order_relaxed)) x = x + 1;
            });
        }
    }
    ~Load() {
        stop = true;
        for (std::thread& t : threads) t.join();
    }
};

struct Played {
    uint64_t scheduleStart = 0;
    std::vector<int> noteInterrupts;  // the interrupt that made each note-on due
};

using NoteSender = std::function<void(bool on, uint8_t key)>;

NoteSender throughDriver(SoundDriver& driver) {
    return
        [&driver](bool on, uint8_t key) { driver.sendMidi(on ? 0x90 : 0x80, key, on ? 100 : 0); };
}

// The FM chip through its ports: one voice, a sine that starts at once and stops within a few
// milliseconds, so that every onset rises out of silence.
void fmRegister(uint8_t reg, uint8_t value) {
    platform::outPort(0x388, reg);
    platform::outPort(0x389, value);
}

NoteSender throughFmPorts() {
    const uint8_t setup[][2] = {{0x01, 0x20}, {0x20, 0x01}, {0x23, 0x01}, {0x40, 0x3F},
                                {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0}, {0x80, 0x0F},
                                {0x83, 0x0F}, {0xC0, 0x01}, {0xE0, 0x00}, {0xE3, 0x00}};
    for (const auto& r : setup) fmRegister(r[0], r[1]);
    return [](bool on, uint8_t) {
        // As a DOS program writes the chip: index and data pairs with interrupts disabled.
        platform::InterruptsDisabled off;
        fmRegister(0xA0, 0x44);  // about 440 Hz with block 4
        fmRegister(0xB0, static_cast<uint8_t>((on ? 0x20 : 0x00) | (4 << 2) | 0x01));
    };
}

// Plays the song: a note-on every kNoteEvery interrupts, its note-off kNoteLength later. With
// sleepChance, the main thread sleeps 15 ms at random points.
Played play(const NoteSender& send, int seconds, double sleepChance) {
    Played played;
    const int total = seconds * 120;
    std::mt19937 random(17);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    interrupts = 0;
    interruptTimes.assign(static_cast<size_t>(total) + 64, 0);
    bios = platform::getVector(8);
    platform::setVector(8, countInterrupt);
    platform::outPort(0x43, 0x36);
    platform::outPort(0x40, kDivisor & 0xFF);
    platform::outPort(0x40, kDivisor >> 8);
    played.scheduleStart = platform::timerScheduleStartMicros();
    int handled = 0;
    uint8_t key = 60;
    while (handled < total) {
        int now = interrupts.load(std::memory_order_acquire);
        if (now == handled) {
            platform::idle();
            continue;
        }
        if (sleepChance > 0 && chance(random) < sleepChance)
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        // Every interrupt counts, also those that came while the thread was late.
        for (++handled; handled <= std::min(now, total); ++handled) {
            platform::eventTimeFrom(interruptTimes[handled]);
            if (handled % kNoteEvery == 0) {
                key = static_cast<uint8_t>(60 + handled / kNoteEvery % 12);
                send(true, key);
                played.noteInterrupts.push_back(handled);
            } else if (handled % kNoteEvery == kNoteLength) {
                send(false, key);
            }
        }
        handled = std::min(now, total);
    }
    platform::outPort(0x43, 0x36);
    platform::outPort(0x40, 0);
    platform::outPort(0x40, 0);
    platform::setVector(8, bios);
    return played;
}

std::vector<int> readLeft(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<int> left;
    for (size_t i = 44; i + 3 < bytes.size(); i += 4) {
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                            static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
    return left;
}

double percentile(std::vector<double> values, int p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * p / 100)];
}

constexpr int16_t kFmPorts = -1;  // the FM chip written directly, not a sound card's driver

void onsets(benchmark::State& state, int16_t device, int loadThreads) {
    const int seconds = songSeconds();
    const std::string wav = "/tmp/korva-onset-" + std::to_string(device) + ".wav";
    std::vector<double> errors;
    for (auto _ : state) {
        platform::setClockMode(platform::ClockMode::Real);
        platform::MachineConfig config;
        config.audio = "wav:" + wav;
        platform::configureMachine(config);
        static SoundDriver driver;
        setSoundDefaults(driver, StopPromptHooks{});
        const bool fm = device == kFmPorts;
        if (!fm && openSoundDevice(driver, device) != device) {
            state.SkipWithError("the sound card was not found");
            return;
        }
        const uint64_t origin = platform::audioStreamStartMicros();
        const double latency = static_cast<double>(platform::audioLatencyMicros());
        Played played;
        {
            Load load(loadThreads);
            played = play(fm ? throughFmPorts() : throughDriver(driver), seconds, 0.0);
        }
        if (!fm) closeSoundDevice(device);
        platform::configureMachine(platform::MachineConfig{});  // completes the file
        std::vector<int> left = readLeft(wav);
        std::remove(wav.c_str());
        // Each onset: the first loud sample after the note's interrupt, where silence was.
        for (int n : played.noteInterrupts) {
            double expected =
                (idealMicros(played.scheduleStart, n) + latency - static_cast<double>(origin)) *
                platform::kAudioRate / 1e6;
            auto from = static_cast<size_t>(std::max(0.0, expected - 441));  // 10 ms before
            size_t at = from;
            while (at < left.size() && std::abs(left[at]) < 300) ++at;
            if (at >= left.size()) continue;
            errors.push_back(static_cast<double>(at) - std::floor(expected));
        }
    }
    if (errors.empty()) {
        state.SkipWithError("no onsets found");
        return;
    }
    double median = percentile(errors, 50);
    std::vector<double> off;
    // The PC speaker's onset is exact; the FM chip's sine rises to the threshold over a few
    // samples, so its errors are taken about their median.
    double centre = device == 2 ? 0.0 : median;
    for (double e : errors) off.push_back(std::abs(e - centre));
    state.counters["notes"] = static_cast<double>(errors.size());
    state.counters["median_samples"] = median;
    state.counters["p50_abs_err_samples"] = percentile(off, 50);
    state.counters["p99_abs_err_samples"] = percentile(off, 99);
    state.counters["max_abs_err_samples"] = percentile(off, 100);
}

void BM_OnsetPcSpeaker(benchmark::State& state) {
    onsets(state, 2, 0);
}
void BM_OnsetPcSpeakerLoaded(benchmark::State& state) {
    onsets(state, 2, 2);
}
void BM_OnsetFmChip(benchmark::State& state) {
    onsets(state, kFmPorts, 0);
}
void BM_OnsetFmChipLoaded(benchmark::State& state) {
    onsets(state, kFmPorts, 2);
}
BENCHMARK(BM_OnsetPcSpeaker)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OnsetPcSpeakerLoaded)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OnsetFmChip)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OnsetFmChipLoaded)->Iterations(1)->Unit(benchmark::kSecond);

void delivery(benchmark::State& state, double sleepChance) {
    const int seconds = songSeconds();
    std::vector<double> late, early, scheduleError;
    for (auto _ : state) {
        platform::setClockMode(platform::ClockMode::Real);
        platform::MachineConfig config;
        config.midi = "loop";
        platform::configureMachine(config);
        static SoundDriver driver;
        setSoundDefaults(driver, StopPromptHooks{});
        if (openSoundDevice(driver, 3) != 3) {
            state.SkipWithError("the MPU-401 was not found");
            return;
        }
        platform::takeLoopOutput();
        const double latency = static_cast<double>(platform::audioLatencyMicros());
        Played played = play(throughDriver(driver), seconds, sleepChance);
        while (platform::loopOutputWaiting() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<platform::SentMidi> sent = platform::takeLoopOutput();
        size_t note = 0;
        for (const platform::SentMidi& m : sent) {
            double d = (static_cast<double>(m.micros) - static_cast<double>(m.due)) / 1000.0;
            late.push_back(std::max(0.0, d));
            early.push_back(std::max(0.0, -d));
            bool noteOn = m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0;
            if (noteOn && note < played.noteInterrupts.size()) {
                double ideal = idealMicros(played.scheduleStart, played.noteInterrupts[note++]);
                scheduleError.push_back((static_cast<double>(m.due) - ideal - latency) / 1000.0);
            }
        }
        closeSoundDevice(3);
        platform::configureMachine(platform::MachineConfig{});
    }
    if (late.empty()) {
        state.SkipWithError("nothing delivered");
        return;
    }
    state.counters["messages"] = static_cast<double>(late.size());
    state.counters["p50_late_ms"] = percentile(late, 50);
    state.counters["p99_late_ms"] = percentile(late, 99);
    state.counters["max_late_ms"] = percentile(late, 100);
    state.counters["max_early_ms"] = percentile(early, 100);
    // How far the schedule itself strays from ideal + latency (the program's own lateness, as
    // when its thread was asleep when the interrupt came).
    state.counters["p99_schedule_ms"] = percentile(scheduleError, 99);
    state.counters["max_schedule_ms"] = percentile(scheduleError, 100);
}

void BM_LoopbackDelivery(benchmark::State& state) {
    delivery(state, 0.0);
}
void BM_LoopbackDeliveryProgramSleeps(benchmark::State& state) {
    delivery(state, 0.02);
}
BENCHMARK(BM_LoopbackDelivery)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LoopbackDeliveryProgramSleeps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
