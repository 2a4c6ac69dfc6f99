// MIDI file reader: any bytes are scanned, read track by track, cut into an audition image and
// notated without harm; an image that is made reads back as a MIDI file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/hooks.h"
#include "midi/audition_image.h"
#include "midi/midi_import.h"
#include "midi/notation.h"
#include "platform/far_heap.h"
#include "song/song.h"

namespace {

void quiet(const char*) {}
void fuzzOne(const uint8_t* data, size_t size);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    programHooks.releaseMemory = releaseSongMemory;
    programHooks.showMessage = quiet;
    programHooks.statusMessage = quiet;
    farAllocFailed = 0;
    std::size_t farLeft = platform::farCoreLeft();
    fuzzOne(data, size);
    // Everything taken from the far heap went back.
    if (platform::farCoreLeft() != farLeft) std::abort();
    return 0;
}

namespace {

void fuzzOne(const uint8_t* data, size_t size) {
    MidiInput in(data, size);
    MidiScan scan;
    if (scanMidiFile(in, scan) != kImportOk) return;
    int tracks = scan.trackCount() < 4 ? scan.trackCount() : 4;

    // Every track with every message kept, without and with marks.
    TrackFilter all{true, true, true, true, true};
    for (int track = 1; track <= tracks; ++track) {
        EventList events;
        readMidiTrack(in, events, track, 1, 999, &scan.attributes, false, false, all);
        freeEvents(events);
        readMidiTrack(in, events, track, 2, 3, &scan.attributes, true, true, TrackFilter{});
        freeEvents(events);
    }

    uint8_t selected[4] = {1, 1, 1, 1};
    uint16_t result = 0;
    MidiImage image =
        buildAuditionImage(in, result, tracks, &scan.attributes, selected, scan.summary, 1, 999);
    if (result == kImportOk) {
        MidiInput imageIn(image.data, image.size);
        MidiFileHeader header;
        if (readMidiHeader(imageIn, header) != kImportOk) std::abort();
        freeMidiImage(image);
    }

    // The import itself, into a song of a few measures.
    if (createSong() == nullptr) return;
    startImportedSong(*theSong, scan);
    ImportSettings settings = defaultImportSettings(scan);
    settings.toMeasure = settings.toMeasure > 12 ? 12 : settings.toMeasure;
    settings.durationGrid = static_cast<int16_t>(size % 2 ? 33 : 16);
    importTracks(*theSong, in, scan, settings, false);
    destroySong();
}

}  // namespace
