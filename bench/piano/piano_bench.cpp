// Rendering the keyboard pictures and redrawing the keys around one pressed key.
#include <benchmark/benchmark.h>

#include <memory>

#include "piano3d/draw_keys.h"
#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_installer.h"
#include "piano3d/piano_pictures.h"
#include "ui/graphics.h"

namespace {

struct Screen {
    Screen() {
        startGraphics();
        setKeyboardColours();
        drawPressedIn3D = 1;
    }
};

std::unique_ptr<PianoModel> pictureModel(int picture) {
    static Screen screenOpen;
    const PianoPicture& p = kPianoPictures[picture];
    auto model = std::make_unique<PianoModel>(p.firstKey, p.lastKey);
    setUpPictureModel(*model, p);
    return model;
}

// One picture as the installer renders it: background, keys, copy to page 0.
void RenderPicture(benchmark::State& state) {
    const int picture = static_cast<int>(state.range(0));
    auto model = pictureModel(picture);
    for (auto _ : state) renderPianoPicture(*model, kPianoPictures[picture]);
    state.SetLabel(kPianoPictures[picture].imageFile);
}
BENCHMARK(RenderPicture)->DenseRange(0, kPictureCount - 1)->Unit(benchmark::kMillisecond);

void RenderAllFivePictures(benchmark::State& state) {
    std::unique_ptr<PianoModel> models[kPictureCount];
    for (int i = 0; i < kPictureCount; ++i) models[i] = pictureModel(i);
    for (auto _ : state)
        for (int i = 0; i < kPictureCount; ++i) renderPianoPicture(*models[i], kPianoPictures[i]);
}
BENCHMARK(RenderAllFivePictures)->Unit(benchmark::kMillisecond);

// One pressed key redrawn in the 3D style (from its white neighbour to the split key), on the
// full keyboard and on a 3D view: D4 near the split, D1 far from it.
void RedrawAroundPressedKey(benchmark::State& state) {
    const int picture = static_cast<int>(state.range(0));
    const int note = static_cast<int>(state.range(1));
    auto model = pictureModel(picture);
    renderPianoPicture(*model, kPianoPictures[picture]);
    setKeyState(*model, note, 1, 0, 2, 0);
    for (auto _ : state) drawKeysAroundPressed(*model, -1, -1);
    state.SetLabel(kPianoPictures[picture].imageFile);
}
BENCHMARK(RedrawAroundPressedKey)
    ->Args({0, 62})
    ->Args({0, 26})
    ->Args({2, 62})
    ->Args({2, 38})
    ->Unit(benchmark::kMicrosecond);

// The flat marking of a chord of four keys.
void MarkChordFlat(benchmark::State& state) {
    auto model = pictureModel(0);
    for (int note : {48, 72, 76, 79}) setKeyState(*model, note, 1, note < 60, 0, 0);
    for (auto _ : state) drawPressedFlat(*model);
}
BENCHMARK(MarkChordFlat)->Unit(benchmark::kMicrosecond);

}  // namespace
