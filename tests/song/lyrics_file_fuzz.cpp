// Lyrics file reader: any bytes become lyrics of at most 79 printable characters, in a song of
// 1 to 999 measures whose last measure is open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "platform/dos.h"
#include "song/lyrics_file.h"
#include "song/song.h"

// Imports the input as a lyrics file into a fresh song, then walks its measures and aborts if the
// count, the last bar or a lyric breaks the rules. The one song object is made on the first call
// and reset by newSong on later ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    programHooks.releaseMemory = releaseSongMemory;
    farAllocFailed = 0;
    static Song* song = [] {
        platform::dosMakeDir("FUZZLRC");
        return createSong();
    }();
    song->newSong();
    // The input size picks 0 to 3 extra measures: 10 bytes give 2.
    for (int i = size % 4; i > 0; --i) song->appendMeasureAfter();
    const char* path = "FUZZLRC\\IN.LRC";
    platform::DosFile file;
    if (!file.open(path, platform::DosFile::Mode::Write)) std::abort();
    file.write(data, size);
    file.close();
    importLyricsFile(*song, path);
    if (song->measureCount() < 1 || song->measureCount() > 999) std::abort();
    if (song->measures.lastItem()->barType != kBarOpen) std::abort();
    song->measures.forEach([](const Measure* measure) {
        const char* text = measure->lyric.text();
        std::size_t length = std::strlen(text);
        if (length > 79) std::abort();
        for (std::size_t i = 0; i < length; ++i) {
            // Without the cast, bytes from 128 up could be negative where char is signed and fail
            // the test below 32.
            auto c = static_cast<unsigned char>(text[i]);
            if (c < 32 || c == 127) std::abort();
        }
    });
    return 0;
}
