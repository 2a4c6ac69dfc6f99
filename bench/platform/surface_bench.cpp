// Speed of the surface's busiest paths: the page copy the program does through display memory,
// filling, text, images, and turning a page into the window's picture.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/host/display_window.h"
#include "platform/machine_settings.h"
#include "platform/surface.h"

namespace {

using namespace platform;

void openHeadless() {
    platform::setMachineSetting(&platform::MachineSettings::video, "headless");
    graphInit();
}

// Page 1 to page 0, plane by plane and row by row, as the program's page copy does.
void BM_PageCopyThroughPlaneRows(benchmark::State& state) {
    openHeadless();
    for (auto _ : state) {
        for (int plane = 0; plane < 4; ++plane)
            for (int y = 0; y < kScreenHeight; ++y)
                std::memcpy(planeRow(0, plane, y), planeRow(1, plane, y), kRowBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 4 * kPlaneBytes);
}
BENCHMARK(BM_PageCopyThroughPlaneRows);

void BM_BarFullPage(benchmark::State& state) {
    openHeadless();
    const uint8_t pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    if (state.range(0) == 0)
        setFillStyle(SOLID_FILL, 9);
    else
        setFillPattern(pattern, 9);
    for (auto _ : state) {
        bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 0 ? "solid" : "user pattern");
}
BENCHMARK(BM_BarFullPage)->Arg(0)->Arg(1);

// One 80-character line, at a byte column (x = 0) and between columns (x = 3).
void BM_TextLine80(benchmark::State& state) {
    openHeadless();
    const std::string text(80, 'M');
    const int x = static_cast<int>(state.range(0));
    setColour(14);
    for (auto _ : state) {
        outTextXY(x, 100, text.c_str());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextLine80)->Arg(0)->Arg(3);

// A full-width strip of 100 rows, like a keyboard picture, copied back to an odd place.
void BM_PutImage640x100(benchmark::State& state) {
    openHeadless();
    std::vector<uint8_t> image(imageSize(0, 0, kScreenWidth - 1, 99));
    getImage(0, 0, kScreenWidth - 1, 99, image.data());
    const int x = static_cast<int>(state.range(0));
    for (auto _ : state) {
        putImage(x, 200, image.data(), COPY_PUT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PutImage640x100)->Arg(0)->Arg(3);

void BM_GetImage640x100(benchmark::State& state) {
    openHeadless();
    std::vector<uint8_t> image(imageSize(0, 0, kScreenWidth - 1, 99));
    for (auto _ : state) {
        getImage(0, 0, kScreenWidth - 1, 99, image.data());
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_GetImage640x100);

// Turning the visual page into the window's picture and presenting it (SDL's dummy driver,
// software renderer): what each refresh of the window costs.
void BM_WindowRefresh(benchmark::State& state) {
    platform::setMachineSetting(&platform::MachineSettings::video, "window");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (graphInit() != grOk || windowDisplay() == nullptr) {
        state.SkipWithError(graphErrorText(grNotDetected));
        return;
    }
    for (auto _ : state) windowDisplay()->refresh(true);
    graphClose();
}
BENCHMARK(BM_WindowRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
