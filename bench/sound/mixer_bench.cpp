// The mixer's share of one core: each iteration renders 10 ms of audio (10 s in all), so the
// processor time an iteration takes over 10 ms is the share of a core that real time needs.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "platform/host/audio/mixer.h"
#include "platform/host/devices/fm_driver.h"
#include "platform/host/devices/opl_chip.h"
#include "platform/host/devices/wavetable_synth.h"
#include "platform/machine_setup.h"

namespace {

constexpr int kFrames = platform::kAudioRate / 100;  // 10 ms

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void render(benchmark::State& state) {
    std::vector<int16_t> buffer(2 * kFrames);
    double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        platform::mixerRender(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    double cpu = threadCpuSeconds() - cpuStart;
    // Processor time over the audio time rendered.
    state.counters["core_share_percent"] =
        100.0 * cpu / (static_cast<double>(state.iterations()) * 0.010);
}

void BM_MixerWavetableTenNoteChord(benchmark::State& state) {
    platform::WavetableSynth& synth = platform::wavetableSynth();
    if (!synth.isOpen() && !synth.open(platform::MachineConfig{}.soundFont)) {
        state.SkipWithError("no SoundFont");
        return;
    }
    const uint8_t programs[][2] = {{0xC0, 0}, {0xC1, 48}};
    for (const auto& p : programs) synth.message(p, 2);
    // Piano in the right hand, strings below, held through the run.
    const uint8_t keys[] = {60, 64, 67, 72, 76, 36, 43, 48, 52, 55};
    for (int i = 0; i < 10; ++i) {
        uint8_t on[3] = {static_cast<uint8_t>(i < 5 ? 0x90 : 0x91), keys[i], 100};
        synth.message(on, 3);
    }
    state.counters["voices"] = synth.activeVoices();
    render(state);
    synth.allSoundOff();
}
BENCHMARK(BM_MixerWavetableTenNoteChord)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_MixerFmNineVoices(benchmark::State& state) {
    platform::FmDriver fm(platform::oplChip());
    fm.init();
    for (int i = 0; i < 9; ++i) fm.event(0x90, static_cast<uint8_t>(48 + 3 * i), 100);
    render(state);
    fm.reset();
}
BENCHMARK(BM_MixerFmNineVoices)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
