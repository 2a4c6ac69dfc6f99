// Lateness of the timer interrupt against the programmed 120 Hz schedule on the real clock:
// the sequencer's events can be no more punctual than this. Reports the 99th percentile and
// the maximum over four seconds of interrupts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/machine_setup.h"

namespace {

// Reprograms the timer for 480 interrupts while the main thread sits in idle(), then turns each
// arrival time into lateness. The handler fills arrivals and raises count with release order, so
// the acquire load that sees 480 also sees those times.
std::vector<uint64_t> arrivals;
std::atomic<int> count{0};
platform::FarVector bios;

void timerHandler() {
    // Stopping at the reserved capacity keeps the vector from reallocating inside the handler.
    if (arrivals.size() < arrivals.capacity()) arrivals.push_back(platform::clockMicros());
    count.fetch_add(1, std::memory_order_release);
    platform::chainInterrupt(bios);
}

void BM_TimerInterruptLateness(benchmark::State& state) {
    platform::setClockMode(platform::ClockMode::Real);
    platform::configureMachine(platform::MachineConfig{});
    constexpr int kInterrupts = 480;
    std::vector<double> lateness;
    for (auto _ : state) {
        arrivals.clear();
        arrivals.reserve(kInterrupts);
        count = 0;
        // Saved before the handler goes in, because the handler chains through it.
        bios = platform::getVector(8);
        platform::setVector(8, timerHandler);
        uint64_t start = platform::clockMicros();
        platform::outPort(0x43, 0x36);
        platform::outPort(0x40, 9944 & 0xFF);
        platform::outPort(0x40, 9944 >> 8);
        while (count.load(std::memory_order_acquire) < kInterrupts) platform::idle();
        // Divisor 0 counts as 65536, the usual 18.2 Hz rate.
        platform::outPort(0x43, 0x36);
        platform::outPort(0x40, 0);
        platform::outPort(0x40, 0);
        platform::setVector(8, bios);
        for (size_t i = 0; i < arrivals.size(); ++i) {
            // The first interrupt is due one whole period after start, hence i + 1: 8334
            // microseconds for i = 0, 16668 for i = 1.
            double due = start + (i + 1) * 9944.0 * 1e6 / 1193182.0;
            lateness.push_back((static_cast<double>(arrivals[i]) - due) / 1000.0);
        }
    }
    std::sort(lateness.begin(), lateness.end());
    // With 480 values this is index 475, leaving four above it.
    state.counters["p99_late_ms"] = lateness[lateness.size() * 99 / 100];
    state.counters["max_late_ms"] = lateness.back();
    state.counters["median_late_ms"] = lateness[lateness.size() / 2];
}
BENCHMARK(BM_TimerInterruptLateness)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
