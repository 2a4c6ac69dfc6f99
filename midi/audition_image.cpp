/*
 * Builds a small MIDI file in far memory from selected tracks of a larger one, keeping a range of
 * measures. It reads the input twice. The first pass walks the selected tracks and records file
 * offsets plus the few facts needed to begin and end an excerpt; the second copies those byte
 * ranges. The total size is worked out between the passes and one block of that size is allocated,
 * so the second pass must write exactly the bytes that trackSize counts.
 */
#include "midi/audition_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "midi/measure_counter.h"
#include "platform/smf.h"

namespace {

// What the first pass finds in one track.
struct Excerpt {
    // The excerpt begins after the event's own delta time, because a new one, firstDelta, is
    // written in its place.
    uint64_t start = 0;  // file offset of the first event's status or data
    uint64_t end = 0;    // file offset after the excerpt
    uint32_t firstDelta = 0;
    // Zero means that no status byte has to be added.
    uint8_t status = 0;  // written before the first event when it relies on running status
    // Set when the excerpt stops before the track's own end, so that an end-of-track event has to
    // be appended.
    bool cutShort = false;
    int track = 0;  // from 0
};

// With empty the track is simply left out of the image; with failed the whole build is given up.
enum class Walk { found, empty, failed };

// Walks one track from its first event to the end of the last measure.
Walk findExcerpt(MidiInput& in, const MidiFileHeader& header, AttributeList* attributes, int first,
                 int last, Excerpt& excerpt) {
    MeasureCounter counter(attributes);
    uint64_t now = 0;
    uint8_t running = 0;
    bool found = false;
    for (;;) {
        // Taken before the delta time is read: when this event turns out to lie past the range,
        // the excerpt must end ahead of its delta too.
        uint64_t eventStart = in.tell();
        uint64_t delta = 0;
        if (!readQuantity(in, delta) || in.error()) return Walk::failed;
        now += scaleDelta(delta, header.division);
        counter.catchUp(now);
        // The first event past the last measure ends the walk without being read, so the rest of
        // the track plays no part in the result.
        if (counter.measure() > static_cast<uint64_t>(last)) {
            if (!found) return Walk::empty;
            excerpt.end = eventStart;
            excerpt.cutShort = true;
            return Walk::found;
        }
        uint64_t afterDelta = in.tell();
        int byte = in.byte();
        if (byte < 0) return Walk::failed;
        bool isEvent = true;
        bool isEnd = false;
        uint8_t statusBefore = 0;
        switch (smf::statusKind(static_cast<uint8_t>(byte))) {
            case smf::StatusKind::TwoData:
            case smf::StatusKind::OneData:
                // Kept for later events that leave their status byte out.
                running = static_cast<uint8_t>(byte);
                in.skip(static_cast<uint64_t>(dataByteCount(running)));
                break;
            case smf::StatusKind::SysEx: {
                uint64_t count = 0;
                if (!readQuantity(in, count)) return Walk::failed;
                in.skip(count);
                break;
            }
            case smf::StatusKind::Meta: {
                int type = in.byte();
                uint64_t count = 0;
                if (type < 0 || !readQuantity(in, count)) return Walk::failed;
                in.skip(count);
                isEnd = type == smf::kMetaEndOfTrack;
                break;
            }
            case smf::StatusKind::Other:
                // Under running status the byte just read is already the first data byte, so one
                // less is skipped. A note-on has two data bytes and one is left.
                if (isChannelStatus(running)) {
                    statusBefore = running;
                    in.skip(static_cast<uint64_t>(dataByteCount(running) - 1));
                } else {
                    // With no running status to give it a meaning, the byte is passed over alone
                    // and cannot start an excerpt.
                    isEvent = false;  // a stray data byte
                }
                break;
        }
        // One check covers the skips of every case above.
        if (in.eof() || in.error()) return Walk::failed;
        // An end-of-track event cannot start an excerpt, so a track with nothing else in the range
        // counts as empty. The upper limit was tested above.
        if (!found && isEvent && !isEnd && counter.measure() >= static_cast<uint64_t>(first)) {
            found = true;
            excerpt.start = afterDelta;
            uint64_t intoMeasure = now - counter.measureStart();
            // Turns the distance from the start of the event's own measure, at 120 ticks to the
            // quarter note, back into file ticks, rounded to the nearest. For 20 ticks and
            // division 480 this is (20 * 480 + 60) / 120 = 80.
            uint64_t fileTicks = (intoMeasure * static_cast<uint64_t>(header.division) + 60) / 120;
            // 0x0FFFFFFF is the largest number a MIDI variable-length quantity can hold in its
            // four bytes.
            excerpt.firstDelta = static_cast<uint32_t>(std::min<uint64_t>(fileTicks, 0x0FFFFFFF));
            excerpt.status = statusBefore;
        }
        if (isEnd) {
            if (!found) return Walk::empty;
            // The track's own end-of-track event is part of the copied bytes here, so none is
            // appended.
            excerpt.end = in.tell();
            excerpt.cutShort = false;
            return Walk::found;
        }
    }
}

// Channels are stored from 1, with 0 for a track that has none.
bool hasChannel(const TrackSummary& summary, int track) {
    return summary.noteChannel != nullptr && summary.noteChannel[track] != 0;
}

// Counts the chunk header and what pass 2 writes after it. The conditions here must stay the same
// as those there, or the chunk length and the allocated block no longer fit the data.
uint64_t trackSize(const Excerpt& excerpt, const TrackSummary& summary) {
    uint64_t size = smf::kChunkHeaderSize + (excerpt.end - excerpt.start);
    if (hasChannel(summary, excerpt.track)) {
        if (summary.trackProgram && summary.trackProgram[excerpt.track] != 0) size += 3;
        if (summary.trackVolume && summary.trackVolume[excerpt.track] != 0) size += 4;
    }
    size += static_cast<uint64_t>(smf::quantitySize(excerpt.firstDelta));
    if (excerpt.status != 0) size += 1;
    if (excerpt.cutShort) size += 4;
    return size;
}

}  // namespace

MidiImage buildAuditionImage(MidiInput& in, uint16_t& result, int trackCount,
                             AttributeList* attributes, const uint8_t* selected,
                             const TrackSummary& summary, int first, int last) {
    MidiFileHeader header;
    result = readMidiHeader(in, header);
    if (result != kImportOk) return MidiImage{};
    // A negative division means SMPTE time instead of ticks per quarter note, and zero gives no
    // time scale; the tick conversions need a positive one.
    if (header.division <= 0) {
        result = kImportBadHeader;
        return MidiImage{};
    }
    trackCount = std::min<int>(trackCount, header.trackCount);

    // Pass 1: where each chosen track's excerpt lies.
    std::vector<Excerpt> excerpts;
    // Tracks that are not selected are still stepped over, as the chunks are found one after
    // another.
    for (int track = 0; track < trackCount; ++track) {
        uint8_t length[4];
        if (!findTag(in, "MTrk") || in.read(length, 4) != 4) {
            result = kImportReadError;
            return MidiImage{};
        }
        uint64_t trackStart = in.tell();
        uint64_t trackEnd = trackStart + smf::readBig(length, 4);
        if (selected[track] != 0) {
            Excerpt excerpt;
            excerpt.track = track;
            Walk walk = findExcerpt(in, header, attributes, first, last, excerpt);
            if (walk == Walk::failed) {
                result = kImportReadError;
                return MidiImage{};
            }
            if (walk == Walk::found) excerpts.push_back(excerpt);
        }
        // The walk may stop early, so the next search starts from the end given by the chunk
        // length, not from where reading stopped.
        in.seek(trackEnd);
    }
    if (excerpts.empty()) {
        result = kImportAborted;
        return MidiImage{};
    }
    uint64_t size = smf::kChunkHeaderSize + header.length;
    for (const Excerpt& excerpt : excerpts) size += trackSize(excerpt, summary);
    // The sum is kept in 64 bits, so the comparison sees the true size before it is narrowed for
    // the allocation.
    if (size >= kAuditionImageLimit) {
        result = kImportTooLarge;
        return MidiImage{};
    }
    MidiImage image;
    image.size = static_cast<std::size_t>(size);
    image.data = static_cast<uint8_t*>(platform::farMalloc(image.size));
    if (!checkFar(image.data)) {
        result = kImportNoMemory;
        return MidiImage{};
    }

    // Pass 2: the header with the new track count, then the excerpts.
    uint8_t* out = image.data;
    // A header longer than the usual six bytes is copied whole.
    std::size_t headerSize = smf::kChunkHeaderSize + header.length;
    in.seek(header.offset);
    bool ok = in.read(out, headerSize) == headerSize;
    // The track count sits at byte 10, after the 8-byte chunk header and the 2-byte format.
    smf::putBig(out + 10, static_cast<uint32_t>(excerpts.size()), 2);
    out += headerSize;
    for (const Excerpt& excerpt : excerpts) {
        int track = excerpt.track;
        std::memcpy(out, "MTrk", 4);
        out = smf::putBig(
            out + 4, static_cast<uint32_t>(trackSize(excerpt, summary) - smf::kChunkHeaderSize), 4);
        if (hasChannel(summary, track)) {
            // Channel 1 in the summary becomes 0 in the status byte, so channel 2 gives 0xC1 and
            // 0xB1.
            uint8_t channel = static_cast<uint8_t>((summary.noteChannel[track] - 1) & 0x0F);
            // Programs are also stored from 1: 5 is written as 4, and 0 writes no event. The event
            // has delta 0, so it delays nothing.
            if (summary.trackProgram && summary.trackProgram[track] != 0) {
                const uint8_t program[3] = {
                    0x00, static_cast<uint8_t>(0xC0 + channel),
                    static_cast<uint8_t>((summary.trackProgram[track] - 1) & 0x7F)};
                std::memcpy(out, program, 3);
                out += 3;
            }
            // Controller 7 is the channel volume. Its value is written as stored, without taking
            // off 1, and 0 writes no event.
            if (summary.trackVolume && summary.trackVolume[track] != 0) {
                const uint8_t volume[4] = {0x00, static_cast<uint8_t>(0xB0 + channel), 7,
                                           static_cast<uint8_t>(summary.trackVolume[track] & 0x7F)};
                std::memcpy(out, volume, 4);
                out += 4;
            }
        }
        out = smf::putQuantity(out, excerpt.firstDelta);
        if (excerpt.status != 0) *out++ = excerpt.status;
        std::size_t bytes = static_cast<std::size_t>(excerpt.end - excerpt.start);
        in.seek(excerpt.start);
        // A short read is only noted here; the failure is handled once, after the loop, where the
        // block is freed.
        if (in.read(out, bytes) != bytes) ok = false;
        out += bytes;
        if (excerpt.cutShort) {
            const uint8_t end[4] = {0x00, 0xFF, smf::kMetaEndOfTrack, 0x00};
            std::memcpy(out, end, 4);
            out += 4;
        }
    }
    if (!ok || in.error()) {
        freeMidiImage(image);
        result = kImportReadError;
        return MidiImage{};
    }
    result = kImportOk;
    return image;
}
