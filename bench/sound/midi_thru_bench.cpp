// Time from the last byte of a MIDI input message to its echo on the MIDI output, through the
// MPU-401's interrupt handler (buffering off) and through the polling main program (buffering
// on, as while the tutor or playback runs).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "platform/test_doubles.h"
#include "sound/sound_device.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> echoes{0};
void countEcho(const uint8_t*, std::size_t) {
    echoes.fetch_add(1, std::memory_order_release);
}

SoundDriver& openMpu() {
    static SoundDriver driver;
    static bool opened = false;
    if (!opened) {
        platform::setClockMode(platform::ClockMode::Real);
        platform::MachineConfig config;
        config.midi = "loop";
        // The thru path itself: without the output latency the loopback delivers at once.
        config.audioLatencyMs = 0;
        platform::configureMachine(config);
        setSoundDefaults(driver, StopPromptHooks{});
        openSoundDevice(driver, 3);
        platform::setLoopOutputObserver(countEcho);
        opened = true;
    }
    return driver;
}

// Sends one note-on from the host side and waits for its echo; returns the seconds taken from
// the last byte.
double oneMessage(uint8_t key) {
    int before = echoes.load(std::memory_order_acquire);
    platform::loopInput({0x90, key});
    auto start = Clock::now();
    platform::loopInput({0x40});
    while (echoes.load(std::memory_order_acquire) == before) std::this_thread::yield();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_MidiThruFromInterrupt(benchmark::State& state) {
    SoundDriver& driver = openMpu();
    driver.stopMidiIn();
    uint8_t key = 0;
    for (auto _ : state) state.SetIterationTime(oneMessage(key++ & 0x7F));
}
BENCHMARK(BM_MidiThruFromInterrupt)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MidiThruFromPolling(benchmark::State& state) {
    SoundDriver& driver = openMpu();
    driver.startMidiIn();
    std::atomic<bool> stop{false};
    // The main program's loop: polls input as often as it can, as the sequencer's wait does.
    std::thread mainProgram([&] {
        MidiMessage message;
        while (!stop.load(std::memory_order_relaxed)) driver.pollMidiIn(message);
    });
    uint8_t key = 0;
    for (auto _ : state) state.SetIterationTime(oneMessage(key++ & 0x7F));
    stop = true;
    mainProgram.join();
    driver.stopMidiIn();
}
BENCHMARK(BM_MidiThruFromPolling)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
