// The switch to the text mode and back: a child program on the pseudo-terminal that ends at
// once, and one that fills the 80 x 25 screen first. Covers the terminal, the fork, keeping and
// restoring the graphics page and palette, and drawing the text screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/machine_settings.h"
#include "platform/surface.h"
#include "platform/text_mode.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own as drive C: with the two programs.
const fs::path& programFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "korva-textmode-XXXXXX").string();
        fs::path made = mkdtemp(pattern.data());
        fs::create_symlink("/bin/true", made / "TRUE.EXE");
        std::ofstream(made / "FILL.EXE")
            << "#!/bin/sh\nprintf '\\033[2J'\ni=0\nwhile [ $i -lt 24 ]; do\n"
               "printf '%s\\r\\n' 'The quick brown fox jumps over the lazy dog. 0123456789 "
               "ABCDEFGHIJKLMNOPQRSTU'\ni=$((i+1))\ndone\n";
        fs::permissions(made / "FILL.EXE", fs::perms::owner_all);
        platform::setMachineSetting(&platform::MachineSettings::driveC, made.string());
        platform::setMachineSetting(&platform::MachineSettings::video, "headless");
        fs::current_path(made);
        platform::graphInit();
        static const std::string* removeAtExit = new std::string(made.string());
        std::atexit([] {
            std::error_code error;
            fs::remove_all(*removeAtExit, error);
        });
        return made;
    }();
    return folder;
}

void BM_TextModeAndBack(benchmark::State& state) {
    programFolder();
    const char* program = state.range(0) == 0 ? "TRUE.EXE" : "FILL.EXE";
    for (auto _ : state) {
        if (platform::runInTextMode(program, "") != 0) state.SkipWithError("the program failed");
    }
}
BENCHMARK(BM_TextModeAndBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
