// How long the directory dialog takes to read a folder of hundreds of long host names (each
// seen through its 8.3 alias) into its sorted lists, and to draw the visible rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/machine_settings.h"
#include "ui/directory_dialog_list.h"
#include "ui/graphics.h"

namespace fs = std::filesystem;

namespace {

// A drive C: holding one folder of `count` long names and ten subfolders.
fs::path makeFolder(int count) {
    const fs::path root = fs::temp_directory_path() / ("korva-bench-" + std::to_string(count));
    // Clears what an interrupted run left behind, so that the folder holds exactly count files.
    fs::remove_all(root);
    fs::create_directories(root / "songs");
    for (int i = 0; i < count; ++i) {
        char name[48];
        // The name comes to 36 characters with a four-digit number, which fits the buffer with its
        // terminator.
        std::snprintf(name, sizeof name, "Practice take %04d of the sonata.pno", i);
        std::ofstream(root / "songs" / name) << "x";
    }
    for (int i = 0; i < 10; ++i)
        fs::create_directories(root / "songs" / ("Part " + std::to_string(i)));
    platform::setMachineSetting(&platform::MachineSettings::driveC, root.string());
    // fill() is given only a pattern, so the current folder decides what it lists.
    fs::current_path(root / "songs");
    return root;
}

void FillFileList(benchmark::State& state) {
    // Taken before makeFolder(), which changes the current folder.
    const fs::path old = fs::current_path();
    const fs::path root = makeFolder(static_cast<int>(state.range(0)));
    DirectoryList list(166, 145, 306, 265, 166, 286);
    for (auto _ : state) {
        list.fill("*.PNO", false);
        benchmark::DoNotOptimize(list.count());
    }
    // Reports files listed per second: 500 for each pass with the larger argument.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Leave the folder before deleting it; otherwise the next benchmark's fs::current_path() would
    // throw.
    fs::current_path(old);
    fs::remove_all(root);
}
BENCHMARK(FillFileList)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void FillFolderList(benchmark::State& state) {
    const fs::path old = fs::current_path();
    // The argument sets the number of files; the subfolders stay at ten.
    const fs::path root = makeFolder(static_cast<int>(state.range(0)));
    DirectoryList list(342, 145, 452, 265, 166, 286);
    for (auto _ : state) {
        list.fill("*.*", true);
        benchmark::DoNotOptimize(list.count());
    }
    fs::current_path(old);
    fs::remove_all(root);
}
BENCHMARK(FillFolderList)->Arg(500)->Unit(benchmark::kMillisecond);

void ScrollThroughList(benchmark::State& state) {
    // A video setting already made is kept.
    if (platform::machineSettings().video.empty())
        platform::setMachineSetting(&platform::MachineSettings::video, "headless");
    platform::setClockMode(platform::ClockMode::Virtual);
    const fs::path old = fs::current_path();
    const fs::path root = makeFolder(500);
    startGraphics();
    DirectoryList list(166, 145, 306, 265, 166, 286);
    // Filled once, so the loop times selection alone.
    list.fill("*.PNO", false);
    int index = 0;
    for (auto _ : state) {
        list.select(index);
        // 7 and 500 share no factor, so the steps reach all 500 entries before repeating: 0, 7,
        // ... 497, then 4. The 500 must match the count given to makeFolder().
        index = (index + 7) % 500;
    }
    endGraphics();
    fs::current_path(old);
    fs::remove_all(root);
}
BENCHMARK(ScrollThroughList)->Unit(benchmark::kMicrosecond);

}  // namespace
