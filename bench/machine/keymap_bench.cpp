// Turning host keys into BIOS codes, once per key event.
#include <SDL_scancode.h>
#include <benchmark/benchmark.h>

#include "platform/host/keymap.h"

namespace {

void BM_HostKeyToBios(benchmark::State& state) {
    int scancode = SDL_SCANCODE_A;
    for (auto _ : state) {
        platform::PcKey key;
        platform::BiosKey bios{};
        if (platform::pcKeyFromSdl(scancode, key)) platform::biosKeyFor(key, 0, bios);
        benchmark::DoNotOptimize(bios);
        scancode = scancode == SDL_SCANCODE_KP_PERIOD ? SDL_SCANCODE_A : scancode + 1;
    }
}
BENCHMARK(BM_HostKeyToBios);

}  // namespace
