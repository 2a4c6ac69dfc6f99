// Song and buffer file reader: any bytes are read or refused without harm; what is read is
// written back, and reading that again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/hooks.h"
#include "song/song.h"
#include "song/song_file.h"
#include "song/song_text.h"
#include "song/spelling.h"
#include "song/timeline.h"

namespace {

std::vector<uint8_t> imageOf(const SongFileContents& contents) {
    MemoryOutput out;
    writeSongFileImage(out, contents.settings, contents.textMode, contents.measures);
    return out.data;
}

void exercise(FarListOf<Measure>& measures) {
    measures.forEach([](Measure* measure) {
        prepareMeasure(*measure);
        for (int clef = 0; clef < kClefCount; ++clef) (void)clefLength(*measure, clef);
        measure->columns.forEach(
            [&](const Column* column) { (void)beatPositionOf(*measure, column); });
        (void)measure->memorySize();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    programHooks.releaseMemory = releaseSongMemory;
    farAllocFailed = 0;
    SongFileContents contents;
    if (readSongBytes(data, size, contents) != FileResult::ok) return 0;
    std::vector<uint8_t> first = imageOf(contents);
    SongFileContents again;
    if (readSongBytes(first.data(), first.size(), again) != FileResult::ok) std::abort();
    if (imageOf(again) != first) std::abort();
    exercise(contents.measures);
    (void)songText(contents.settings, contents.textMode, contents.measures);
    return 0;
}
