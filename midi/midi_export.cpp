/*
 * Plays each clef that has a channel into an event list and writes that list as a track of a
 * Standard MIDI File. writeMidiExport puts out the header; for a clef, buildClef then fills the
 * events and attributes, and writeTrack runs conductorEvents or clefEvents twice, first into a
 * CountingOutput for the chunk length and then into the real output. The conductor track is made
 * from the attributes of the first clef built, so it has to wait for that build. Building changes
 * a channel setting and the measure list's cursor for a while; both are put back.
 */
#include "midi/midi_export.h"

#include <cstdio>
#include <cstring>

#include "core/hooks.h"
#include "midi/midi_reader.h"
#include "platform/smf.h"
#include "song/safe_write.h"
#include "sound/play_builder.h"

namespace {

constexpr const char* kWriteError = "Error exporting specified file.";

// Counts what would be written, for the track lengths: the bytes land in a scratch block that
// is counted whenever it fills.
class CountingOutput : public ByteOutput {
  public:
    CountingOutput() { setWindow(scratch_, scratch_ + sizeof scratch_); }
    uint32_t count() const { return counted_ + inScratch(); }

  protected:
    // Counts the bytes waiting in the scratch block together with those handed over, and only then
    // opens the window afresh: setWindow makes inScratch() start from zero again.
    std::size_t writeRaw(const void*, std::size_t bytes) override {
        counted_ += inScratch() + static_cast<uint32_t>(bytes);
        setWindow(scratch_, scratch_ + sizeof scratch_);
        return bytes;
    }

  private:
    uint32_t inScratch() const { return static_cast<uint32_t>(windowNext() - scratch_); }

    uint8_t scratch_[256];
    uint32_t counted_ = 0;
};

void putQuantity(ByteOutput& out, uint32_t value) {
    uint8_t bytes[smf::kMaxQuantityBytes];
    const uint8_t* end = smf::putQuantity(bytes, value);
    for (const uint8_t* byte = bytes; byte != end; ++byte) out.byte(*byte);
}

void putBig(ByteOutput& out, uint32_t value, int size) {
    uint8_t bytes[4];
    smf::putBig(bytes, value, size);
    out.bytes(bytes, static_cast<std::size_t>(size));
}

void putEnd(ByteOutput& out) {
    const uint8_t end[4] = {0x00, 0xFF, smf::kMetaEndOfTrack, 0x00};
    out.bytes(end, 4);
}

void conductorEvents(AttributeList& attributes, ByteOutput& out) {
    uint16_t highest = 0;
    attributes.forEach([&](const MeasureAttributes* entry) {
        if (entry->measureNumber > highest) highest = entry->measureNumber;
    });
    uint64_t measureStart = 0, lastEvent = 0;
    // Until a time signature says otherwise a measure has 480 ticks, four quarters of 120.
    uint32_t length = 480;
    for (uint32_t measure = 1; measure <= highest; ++measure) {
        uint8_t flags = findAttributes(attributes, static_cast<uint16_t>(measure), 0xFF);
        const MeasureAttributes* entry = attributes.cursorItem();
        bool first = true;
        // The first event of a measure carries the ticks since the last measure that had one, the
        // others carry 0. With entries in measures 1 and 3 of a song in 4/4, measure 3 opens with
        // a delta of 960.
        auto delta = [&]() {
            putQuantity(out, first ? static_cast<uint32_t>(measureStart - lastEvent) : 0);
            first = false;
            lastEvent = measureStart;
        };
        if (flags & MeasureAttributes::kTempo) {
            delta();
            const uint8_t meta[3] = {0xFF, smf::kMetaTempo, 0x03};
            out.bytes(meta, 3);
            // The song keeps beats per minute, the file microseconds per quarter note: 90 gives
            // 666666, the bytes 0A 2C 2A.
            putBig(out, 60000000u / entry->tempo, 3);
        }
        if (flags & MeasureAttributes::kKey) {
            delta();
            const uint8_t meta[5] = {0xFF, smf::kMetaKeySignature, 0x02,
                                     static_cast<uint8_t>(entry->key), 0x00};
            out.bytes(meta, 5);
        }
        if (flags & MeasureAttributes::kTimeSignature) {
            delta();
            const uint8_t meta[7] = {
                0xFF, smf::kMetaTimeSignature, 0x04, entry->numerator, entry->denominatorPower, 24,
                8};
            out.bytes(meta, 7);
            // The new length already holds for this measure, so it must be set before measureStart
            // moves on: 3/4 gives 3 × 480 / 4 = 360. A length of 0 leaves the former one in force.
            uint32_t newLength = measureLengthOf(entry->numerator, entry->denominatorPower);
            if (newLength > 0) length = newLength;
        }
        measureStart += length;
    }
    putEnd(out);
}

void clefEvents(const EventList& events, const char* name, ByteOutput& out) {
    std::size_t nameLength = std::strlen(name);
    const uint8_t meta[3] = {0x00, 0xFF, smf::kMetaTrackName};
    out.bytes(meta, 3);
    putQuantity(out, static_cast<uint32_t>(nameLength));
    out.bytes(name, nameLength);
    // Events that are no channel messages, such as measure marks, aren't written; their ticks are
    // carried to the next message, which so keeps its time.
    uint32_t carried = 0;
    uint8_t running = 0;
    events.forEach([&](const PlayEvent* event) {
        carried += event->delta;
        if (!isChannelStatus(event->status)) return;
        putQuantity(out, carried);
        carried = 0;
        // Running status: the status byte is left out while it repeats. No channel status is 0, so
        // the first message writes its own.
        if (event->status != running) out.byte(event->status);
        running = event->status;
        out.byte(event->data1);
        if (dataByteCount(event->status) == 2) out.byte(event->data2);
    });
    putEnd(out);
}

// A track chunk whose length comes from a first pass over the same writer.
template <class F>
void writeTrack(ByteOutput& out, F&& events) {
    // The writer runs twice and must give the same bytes both times, or the length wouldn't fit
    // the data. It counts what follows the eight bytes of tag and length.
    CountingOutput counter;
    events(counter);
    out.bytes("MTrk", 4);
    putBig(out, counter.count(), 4);
    events(out);
}

// Builds one clef's events with the other clef silent; false when memory ran out.
bool buildClef(Song& song, int clef, EventList& events, AttributeList& attributes) {
    // A channel of 0 in the song's own settings silences the other clef, so the saved value goes
    // back whether or not the build succeeded.
    int16_t& other = clef == kTreble ? song.settings.bassChannel : song.settings.trebleChannel;
    int16_t saved = other;
    other = 0;
    song.measures.toFirst();
    int built = buildPlayEvents(song, events, &attributes, 999, true, false, false);
    other = saved;
    return built != 0;
}

}  // namespace

int writeMidiExport(Song& song, ByteOutput& out) {
    const SongSettings& settings = song.settings;
    if (settings.trebleChannel == 0 && settings.bassChannel == 0) {
        programHooks.showMessage("Both treble and bass clefs are inactive.");
        return 1;
    }
    // buildClef moves the list to its first measure; the current one is remembered here and looked
    // up again at the end.
    Measure* current = song.currentMeasure();
    int tracks = 1 + (settings.trebleChannel != 0) + (settings.bassChannel != 0);
    out.bytes("MThd", 4);
    putBig(out, 6, 4);
    putBig(out, 1, 2);
    putBig(out, static_cast<uint32_t>(tracks), 2);
    putBig(out, 120, 2);
    int result = out.failed() ? 1 : 0;
    bool conductorWritten = false;
    for (int clef = kTreble; clef <= kBass && result == 0; ++clef) {
        if ((clef == kTreble ? settings.trebleChannel : settings.bassChannel) == 0) continue;
        EventList events;
        AttributeList attributes;
        if (!buildClef(song, clef, events, attributes)) {
            programHooks.showMessage(kNotEnoughMemory);
            result = 1;
        } else {
            // The second clef skips this: the conductor track must come first and appear once.
            if (!conductorWritten)
                writeTrack(out, [&](ByteOutput& o) { conductorEvents(attributes, o); });
            conductorWritten = true;
            const char* name = clef == kTreble ? "Treble Clef" : "Bass Clef";
            writeTrack(out, [&](ByteOutput& o) { clefEvents(events, name, o); });
            if (out.failed()) {
                programHooks.showMessage(kWriteError);
                result = 1;
            }
        }
        freeEvents(events);
        freeAttributes(attributes);
    }
    song.measures.findItem(current);
    return result;
}

int writeMidiExportFile(Song& song, const char* dosPath) {
    SafeWrite file;
    if (!file.open(dosPath)) {
        programHooks.showMessage(kWriteError);
        return 1;
    }
    DosFileOutput out(file.file());
    int result = writeMidiExport(song, out);
    // A flush is tried only when the export itself succeeded, and a failure that shows up this
    // late gets its message here.
    if (!file.commit(result != 0 || !out.flush())) {
        if (result == 0) programHooks.showMessage(kWriteError);
        return 1;
    }
    return result;
}
