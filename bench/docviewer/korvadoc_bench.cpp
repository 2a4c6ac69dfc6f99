// What korvadoc does per key and at start: splitting a large text, drawing the window, searching.
#include <benchmark/benchmark.h>

#include <string>

#include "docviewer/console.h"
#include "docviewer/doc_text.h"
#include "docviewer/line_render.h"
#include "docviewer/viewer.h"

namespace {

using namespace korvadoc;

// A manual-like text: headings with colour bytes, body lines with tabs, `lines` lines in all.
std::string bigText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        if (i % 40 == 0) {
            text += std::to_string(i / 400 + 1) + "." + std::to_string(i / 40 % 10 + 1) +
                    ".0 \x03"
                    "01Section heading\n";
        } else {
            text += "Body text of the manual, line " + std::to_string(i) +
                    ", with a \x03"
                    "15key\x04 and\ta tab.\n";
        }
    }
    return text;
}

void BM_SplitLines(benchmark::State& state) {
    std::string text = bigText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(splitLines(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitLines)->Arg(1200)->Arg(60000);

void BM_DrawWindow(benchmark::State& state) {
    DocText text = splitLines(bigText(100));
    TextScreen screen;
    for (auto _ : state) {
        for (int row = 2; row <= 24; ++row) {
            screen.clearRows(row, row, kTextAttr);
            renderLine(screen, row, text.lines[row]);
        }
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(BM_DrawWindow);

// The search of a Chapter command that finds nothing, over the whole text.
void BM_FindMissing(benchmark::State& state) {
    DocText text = splitLines(bigText(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(findLine(text, "999.9.9", 0));
}
BENCHMARK(BM_FindMissing)->Arg(1200)->Arg(60000);

// Page keys through the viewer, the screen kept in memory.
class StepConsole : public Console {
  public:
    explicit StepConsole(int keys) : left_(keys) {}
    int readKey() override {
        if (left_-- <= 0) return kKeyEsc;
        return left_ % 2 ? kKeyPgDn : kKeyPgUp;
    }
    void show(const TextScreen& screen) override { benchmark::DoNotOptimize(&screen); }
    void beep() override {}
    void pause(int) override {}

  private:
    int left_;
};

void BM_PageKeys(benchmark::State& state) {
    DocText text = splitLines(bigText(1200));
    constexpr int kKeys = 100;
    for (auto _ : state) {
        StepConsole console(kKeys);
        Viewer viewer(text, console, 0);
        viewer.run();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PageKeys);

}  // namespace
