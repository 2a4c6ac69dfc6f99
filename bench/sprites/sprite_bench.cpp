// Speed of loading and drawing the delivered pictures: the fixed sprite sets, a note drawn in
// both modes, and the start-up logo.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/support/delivered_files.h"
#include "piano3d/bmp_picture.h"
#include "platform/machine_settings.h"
#include "platform/surface.h"
#include "ui/sprite.h"
#include "ui/sprite_sets.h"

namespace {

// Times loading and drawing from the delivered files, which are located during static
// initialisation, so a missing iconctrl.spr ends the process before main(). Each benchmark calls
// ready() first, which sets up the folder and the graphics surface once and remembers the outcome.
// The files are then opened by bare name, so the current folder must stay the one ready() chose.
const std::string kDeliveredFiles = deliveredFiles("sprite_bench", "iconctrl.spr");

bool ready() {
    static const bool done = [] {
        // Has to come before graphInit(), which opens the surface.
        platform::setMachineSetting(&platform::MachineSettings::video, "headless");
        return chdir(kDeliveredFiles.c_str()) == 0 && platform::graphInit() == platform::grOk;
    }();
    return done;
}

void BM_LoadFixedSpriteSets(benchmark::State& state) {
    if (!ready()) state.SkipWithError("no delivered files or surface");
    for (auto _ : state) {
        // Freeing is inside the loop so that each pass starts with no sets loaded; the time covers
        // both calls.
        loadSongControlSprites();
        freeSpriteSets();
    }
}
BENCHMARK(BM_LoadFixedSpriteSets);

void BM_DrawNote(benchmark::State& state) {
    if (!ready()) state.SkipWithError("no delivered files or surface");
    // Loaded outside the loop, so only drawing is timed.
    loadNotationSprites();
    const Sprite& note = notationSprite(NotationRecord::kSixteenthNoteUp, false);
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) drawSprite(note, 300, 100, 1, mode);
    freeSpriteSets();
}
BENCHMARK(BM_DrawNote)->Arg(kSpriteSet)->Arg(kSpriteXor);

void BM_LoadIconByNumber(benchmark::State& state) {
    if (!ready()) state.SkipWithError("no delivered files or surface");
    Sprite icon;
    for (auto _ : state) loadSprite(icon, "iconctrl.spr", 24, true);
}
BENCHMARK(BM_LoadIconByNumber);

void BM_ShowLogo(benchmark::State& state) {
    if (!ready()) state.SkipWithError("no delivered files or surface");
    for (auto _ : state) benchmark::DoNotOptimize(showLogo());
}
BENCHMARK(BM_ShowLogo)->Unit(benchmark::kMillisecond);

}  // namespace
