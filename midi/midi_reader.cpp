/*
 * Decodes a Standard MIDI File in two passes that share the same helpers. scanMidiTracks walks all
 * tracks, gathers tempo, key and time signatures by measure into an attribute list and sums up
 * each track; readMidiTrack then walks one track and, with that list to place the measures,
 * appends its messages and marks to an event list. Both start with readMidiHeader, which rewinds,
 * so neither depends on where the input stands. File ticks go through scaleDelta before a
 * MeasureCounter sees them, so all measure arithmetic is in ticks of 120 per quarter.
 */
#include "midi/midi_reader.h"

#include <algorithm>
#include <cstring>

#include "midi/measure_counter.h"
#include "platform/smf.h"
#include "song/codes.h"

namespace {

// Measures beyond the song's limit get no attribute entries.
constexpr uint64_t kLastAttributeMeasure = kMaxMeasures;

bool readBig(MidiInput& in, int bytes, uint32_t& value) {
    // Room for four bytes, the largest size a caller may ask for. The value stays untouched when
    // the input ends early.
    uint8_t data[4];
    if (in.read(data, static_cast<std::size_t>(bytes)) != static_cast<std::size_t>(bytes))
        return false;
    value = smf::readBig(data, bytes);
    return true;
}

// Skips the tracks before the wanted one and reads its header; the track's length or false.
bool readTrackHeader(MidiInput& in, uint32_t& length) {
    // Reads just the eight bytes of tag and length at the current position; the skipping of tracks
    // is done by readMidiTrack. A chunk with another tag gives false.
    uint8_t tag[4];
    if (in.read(tag, 4) != 4 || std::memcmp(tag, "MTrk", 4) != 0) return false;
    return readBig(in, 4, length);
}

// Only what a measure can hold counts: 1 to 99 beats of a whole to a sixteenth note.
bool validTimeSignature(unsigned numerator, unsigned power) {
    return numerator > 0 && numerator <= 99 && power <= 4;
}

// The first bytes of a meta event's data (at most wanted); the rest is skipped.
std::size_t readMetaData(MidiInput& in, uint64_t length, uint8_t* data, std::size_t wanted) {
    // The smaller count is taken in 64 bits, before narrowing. A tempo event of length 5 with 3
    // wanted reads 3 and skips 2; a return below wanted means the data was too short.
    std::size_t taken = static_cast<std::size_t>(std::min<uint64_t>(length, wanted));
    taken = in.read(data, taken);
    in.skip(length - taken);
    return taken;
}

// One event's status and data bytes. A running status supplies the status of data bytes met
// where a status should be.
struct ChannelMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// Reads the message that starts with first; false when it is not a channel message (the bytes
// of system exclusive and meta events are left unread).
bool readChannelMessage(MidiInput& in, uint8_t first, uint8_t& running, ChannelMessage& message) {
    // The caller has already taken the first byte from the input. After 90 3C 64, the bytes 3E 64
    // that follow the next delta are a second note-on: 3E isn't a status, so it becomes data1 and
    // the status comes from running.
    smf::StatusKind kind = smf::statusKind(first);
    if (kind == smf::StatusKind::SysEx || kind == smf::StatusKind::Meta) return false;
    if (kind == smf::StatusKind::Other) {
        if (!isChannelStatus(running)) return false;  // a stray data byte
        message.status = running;
        message.data1 = first;
    } else {
        running = message.status = first;
        // At the end of the input byte() gives -1, which turns into 0xFF here; the next delta the
        // callers try to read then fails and ends the track with a read error.
        message.data1 = static_cast<uint8_t>(in.byte());
    }
    message.data2 = dataByteCount(message.status) == 2 ? static_cast<uint8_t>(in.byte()) : 0;
    return true;
}

bool keeps(const TrackFilter& keep, uint8_t status) {
    switch (status & 0xF0) {
        case 0x80:
        case 0x90:
            // Note-ons and note-offs can't be filtered out.
            return true;
        case 0xA0:
            return keep.polyAftertouch;
        case 0xB0:
            return keep.controllers;
        case 0xC0:
            return keep.programChanges;
        case 0xD0:
            return keep.channelPressure;
        default:
            return keep.pitchBend;
    }
}

bool scaleHalfUp = true;  // the next exact half rounds up

}  // namespace

bool findTag(MidiInput& in, const char* tag) {
    uint8_t window[4] = {0, 0, 0, 0};
    // Counts the bytes met so far, so that the zeros the window starts with are never compared.
    // The input is left just behind the tag.
    int seen = 0;
    for (;;) {
        int byte = in.byte();
        if (byte < 0) return false;
        std::memmove(window, window + 1, 3);
        window[3] = static_cast<uint8_t>(byte);
        if (seen < 4) ++seen;
        if (seen == 4 && std::memcmp(window, tag, 4) == 0) return true;
    }
}

// Bytes before the MThd tag are passed over, and the offset of the tag is kept. A short or missing
// header gives kImportBadHeader unless the input reports an error. Whether the values can be used
// is left to checkMidiHeader.
uint16_t readMidiHeader(MidiInput& in, MidiFileHeader& header) {
    in.rewind();
    if (!findTag(in, "MThd")) return in.error() ? kImportReadError : kImportBadHeader;
    header.offset = in.tell() - 4;
    uint32_t length = 0;
    if (!readBig(in, 4, length) || length < 6)
        return in.error() ? kImportReadError : kImportBadHeader;
    uint8_t fields[6];
    if (in.read(fields, 6) != 6) return in.error() ? kImportReadError : kImportBadHeader;
    header.length = length;
    header.format = static_cast<uint16_t>(smf::readBig(fields, 2));
    header.trackCount = static_cast<uint16_t>(smf::readBig(fields + 2, 2));
    // Read as signed: a division with its top bit set, which means time code, turns negative, and
    // checkMidiHeader goes by that.
    header.division = static_cast<int16_t>(smf::readBig(fields + 4, 2));
    // A header may be longer than the six bytes known here; the rest is skipped so that the first
    // track follows.
    in.skip(length - 6);
    return in.error() ? kImportReadError : kImportOk;
}

uint16_t checkMidiHeader(const MidiFileHeader& header) {
    if (header.format >= 2) return kImportBadFormat;
    if (header.trackCount == 0) return kImportNoTracks;
    if (header.division == 0) return kImportBadHeader;
    if (header.division < 0) return kImportTimeCode;
    return kImportOk;
}

// Converts file ticks to 120 per quarter, rounded to the nearest: at division 96, 24 ticks give
// 30. Exact halves go up and down in turn, so that a run of them doesn't drift: at division 480,
// 10 ticks are 2.5 and give 3, then 2, which adds up to the right 5. The turn is kept for the
// whole program and not reset between tracks or files, so the same delta can differ by one tick
// from call to call.
uint64_t scaleDelta(uint64_t ticks, int division) {
    if (division <= 0) return ticks;
    uint64_t scaled = ticks * 120;
    uint64_t whole = scaled / static_cast<uint64_t>(division);
    // The remainder is doubled to compare it with half the division without a fraction: 11 ticks
    // at division 480 leave 360, and 720 is above 480, so 2 becomes 3.
    uint64_t twiceRest = 2 * (scaled % static_cast<uint64_t>(division));
    if (twiceRest > static_cast<uint64_t>(division)) return whole + 1;
    if (twiceRest == static_cast<uint64_t>(division)) {
        bool up = scaleHalfUp;
        scaleHalfUp = !scaleHalfUp;
        return up ? whole + 1 : whole;
    }
    return whole;
}

// A whole note has 480 ticks, so 6/8 gives 6 × 480 / 8 = 360.
uint32_t measureLengthOf(unsigned numerator, unsigned denominatorPower) {
    // Larger powers are turned away before the shift, which is undefined from 64 on. The 0 stands
    // for no length.
    if (denominatorPower > 31) return 0;
    uint64_t length = (static_cast<uint64_t>(numerator) * 480) >> denominatorPower;
    return static_cast<uint32_t>(std::min<uint64_t>(length, 0xFFFFFFFF));
}

uint16_t scanMidiTracks(MidiInput& in, AttributeList& attributes, int32_t& measureCount,
                        const TrackSummary& summary) {
    MidiFileHeader header;
    uint16_t result = readMidiHeader(in, header);
    if (result != kImportOk) return result;
    std::size_t tracks = header.trackCount;
    // Slots of the summary may be null when the caller has no use for them; arrays given must hold
    // an element for each track of the header.
    if (summary.noteChannel) std::fill_n(summary.noteChannel, tracks, 0);
    if (summary.trackVolume) std::fill_n(summary.trackVolume, tracks, 0);
    if (summary.trackProgram) std::fill_n(summary.trackProgram, tracks, 0);
    if (summary.trackName) std::memset(summary.trackName, 0, tracks * kTrackNameLength);
    // A file counts as at least one measure, even when its tracks hold nothing.
    measureCount = 1;

    for (std::size_t track = 0; track < tracks; ++track) {
        uint32_t length = 0;
        // The length isn't used here: the end-of-track event ends the track, and the next header
        // must follow directly.
        if (!readTrackHeader(in, length)) return kImportReadError;
        // Each track starts again at measure 1, while the attribute list goes on from track to
        // track.
        MeasureCounter counter(&attributes);
        // Time and running status belong to one track and start anew with the next.
        uint64_t now = 0;
        uint8_t running = 0;
        bool haveChannel = false, haveVolume = false, haveProgram = false, haveName = false;
        for (bool ended = false; !ended;) {
            uint64_t delta = 0;
            if (!readQuantity(in, delta) || in.eof() || in.error()) return kImportReadError;
            now += scaleDelta(delta, header.division);
            // The counter must reach the event's time first, as the two questions after it refer
            // to the measure it then stands in.
            counter.catchUp(now);
            bool measureStart = counter.atMeasureStart(now);
            uint64_t measure = counter.measure();
            // Signatures are kept by measure, so one that comes in the middle of a measure has no
            // place in the list and is dropped.
            bool storable = measureStart && measure <= kLastAttributeMeasure;
            int first = in.byte();
            if (first < 0) return kImportReadError;
            ChannelMessage message;
            if (readChannelMessage(in, static_cast<uint8_t>(first), running, message)) {
                uint8_t kind = message.status & 0xF0;
                if (kind == 0x90 && !haveChannel) {
                    haveChannel = true;
                    // Channels are stored from 1, which leaves 0 for a track without notes. The
                    // first note-on decides, and later ones on other channels change nothing.
                    if (summary.noteChannel)
                        summary.noteChannel[track] =
                            static_cast<uint16_t>((message.status & 0x0F) + 1);
                } else if (kind == 0xB0 && message.data1 == 7 && message.data2 != 0 &&
                           (!haveVolume || measureStart)) {
                    // The first volume above 0 is taken wherever it stands; after that one
                    // replaces it only on the first tick of a measure. Since a volume of 0 is
                    // passed over, 0 in the summary means none was found.
                    haveVolume = true;
                    if (summary.trackVolume) summary.trackVolume[track] = message.data2;
                } else if (kind == 0xC0 && (!haveProgram || measureStart)) {
                    // Chosen like the volume. Programs are stored from 1, so program 0 of the file
                    // isn't mistaken for none.
                    haveProgram = true;
                    if (summary.trackProgram)
                        summary.trackProgram[track] =
                            static_cast<uint16_t>((message.data1 & 0x7F) + 1);
                }
                continue;
            }
            // Both kinds of system exclusive event give their length next, so they can be skipped
            // unread.
            if (first == 0xF0 || first == 0xF7) {
                uint64_t count = 0;
                if (!readQuantity(in, count)) return kImportReadError;
                in.skip(count);
                continue;
            }
            if (first != 0xFF) continue;  // a data byte without a running status
            int type = in.byte();
            uint64_t metaLength = 0;
            if (type < 0 || !readQuantity(in, metaLength)) return kImportReadError;
            uint8_t data[kTrackNameLength];
            int ok = 1;
            switch (type) {
                case smf::kMetaEndOfTrack:
                    in.skip(metaLength);
                    ended = true;
                    break;
                case smf::kMetaTempo:
                    // The data is read before storable is asked, because it has to be consumed
                    // even when the tempo isn't kept.
                    if (readMetaData(in, metaLength, data, 3) == 3 && storable) {
                        uint32_t micros = smf::readBig(data, 3);
                        // Guards the division. 500000 microseconds per quarter give 120 beats per
                        // minute; very short quarters are held at 999.
                        if (micros > 0)
                            ok = setMeasureTempo(
                                attributes, static_cast<uint16_t>(measure),
                                static_cast<uint16_t>(std::min<uint32_t>(60000000 / micros, 999)));
                    }
                    break;
                case smf::kMetaKeySignature:
                    // The number of sharps is a signed byte, with flats below zero: 0xFF is -1,
                    // one flat.
                    if (readMetaData(in, metaLength, data, 2) == 2 && storable)
                        ok = setMeasureKey(attributes, static_cast<uint16_t>(measure),
                                           static_cast<int8_t>(data[0]));
                    break;
                case smf::kMetaTimeSignature:
                    if (readMetaData(in, metaLength, data, 2) == 2 && storable &&
                        validTimeSignature(data[0], data[1])) {
                        ok = setMeasureTimeSignature(attributes, static_cast<uint16_t>(measure),
                                                     data[0], data[1]);
                        // The signature stands on the first tick of this measure, so the new
                        // length has to hold for it at once.
                        counter.setLength(measureLengthOf(data[0], data[1]));
                    }
                    break;
                case smf::kMetaText:
                case smf::kMetaTrackName:
                case smf::kMetaInstrumentName:
                    // Whichever of the three text events comes first names the track. It may fill
                    // all kTrackNameLength characters, and then no zero follows it.
                    if (!haveName) {
                        haveName = true;
                        std::size_t taken = readMetaData(in, metaLength, data, kTrackNameLength);
                        if (summary.trackName) std::memcpy(summary.trackName[track], data, taken);
                    } else {
                        in.skip(metaLength);
                    }
                    break;
                default:
                    in.skip(metaLength);
                    break;
            }
            // The setters above return 0 when an entry couldn't be stored.
            if (ok == 0) return kImportNoMemory;
        }
        // Taken from where the end-of-track event stands: at tick 960 of a track in 4/4 that is
        // measure 3. The longest track decides, and the cap keeps the value within an int32_t.
        uint64_t last = std::min<uint64_t>(counter.measure(), 0x7FFFFFFF);
        measureCount = std::max(measureCount, static_cast<int32_t>(last));
    }
    return in.error() ? kImportReadError : kImportOk;
}

namespace {

// The track reader's output: events appended in file order with deltas from the last one.
class TrackWriter {
  public:
    TrackWriter(EventList& events) : events_(events) {}

    // Times are absolute and must not run backwards, as the delta is the unsigned distance from
    // the last event. On failure the event is freed and lastTime_ stays, so the list holds whole
    // events.
    bool emit(uint64_t time, uint8_t status, uint8_t data1, uint8_t data2) {
        auto* event = farNew<PlayEvent>();
        if (event == nullptr) return false;
        event->delta = static_cast<uint32_t>(std::min<uint64_t>(time - lastTime_, 0xFFFFFFFF));
        event->status = status;
        event->data1 = data1;
        event->data2 = data2;
        // New events go in behind the cursor, so it is moved to the last one to append.
        events_.toLast();
        if (events_.insertAfterCursor(event) == 0) {
            farDelete(event);
            return false;
        }
        lastTime_ = time;
        return true;
    }
    // Time and key of the attribute entry (exact measure, or the one in force) as marks.
    bool emitSignatures(AttributeList* attributes, uint64_t time, uint16_t measure, bool inForce) {
        // Without a list there is nothing to mark, which counts as success.
        if (attributes == nullptr) return true;
        const uint8_t kinds[2] = {MeasureAttributes::kTimeSignature, MeasureAttributes::kKey};
        for (uint8_t kind : kinds) {
            // The exact search finds a change made in this measure; the other one also accepts an
            // entry from an earlier measure that still holds.
            bool found = inForce ? findAttributesInForce(*attributes, measure, kind)
                                 : findAttributes(*attributes, measure, kind) != 0;
            if (!found) continue;
            const MeasureAttributes* entry = attributes->cursorItem();
            bool ok = kind == MeasureAttributes::kTimeSignature
                          ? emit(time, TimeSignatureMark, entry->numerator, entry->denominatorPower)
                          : emit(time, KeySignatureMark, static_cast<uint8_t>(entry->key), 0);
            if (!ok) return false;
        }
        return true;
    }
    // Moves the point deltas count from without writing an event. Reading from measure 3 in 4/4
    // restarts at 960, so a note at 1080 gets 120 and not 1080.
    void restartAt(uint64_t time) { lastTime_ = time; }

  private:
    EventList& events_;
    uint64_t lastTime_ = 0;
};

}  // namespace

uint16_t readMidiTrack(MidiInput& in, EventList& events, int track, int first, int last,
                       AttributeList* attributes, bool measureMarks, bool signatureMarks,
                       const TrackFilter& keep) {
    MidiFileHeader header;
    uint16_t result = readMidiHeader(in, header);
    if (result != kImportOk) return result;
    if (track < 1 || track > header.trackCount) return kImportReadError;
    uint32_t length = 0;
    // Here the length of each chunk is trusted to reach the next header, whatever the track holds.
    for (int skipped = 1; skipped < track; ++skipped) {
        if (!readTrackHeader(in, length)) return kImportReadError;
        in.skip(length);
    }
    if (!readTrackHeader(in, length)) return kImportReadError;

    // Time signatures met in the track itself are skipped below like other meta events, so the
    // measures rest on the list given here.
    MeasureCounter counter(attributes);
    TrackWriter writer(events);
    uint64_t now = 0;
    uint8_t running = 0;
    // The loop below marks a measure when it is entered from the one before, which never happens
    // to measure 1; its signatures are written here.
    if (signatureMarks && first <= 1 && !writer.emitSignatures(attributes, 0, 1, false))
        return kImportNoMemory;
    for (;;) {
        uint64_t delta = 0;
        if (!readQuantity(in, delta) || in.eof() || in.error()) return kImportReadError;
        now += scaleDelta(delta, header.division);
        // A long delta can cross several measures, and their marks must stand before the event
        // that follows: in 4/4 an event at 1000 is preceded by marks at 480 and 960. Measures
        // after the last one wanted are left alone.
        while (counter.passes(now) && counter.measure() <= static_cast<uint64_t>(last)) {
            uint64_t closing = counter.measure();
            uint64_t boundary = counter.measureStart() + counter.length();
            if (closing >= static_cast<uint64_t>(first) && measureMarks &&
                !writer.emit(boundary, MeasureEndMark, 0, 0))
                return kImportNoMemory;
            // Number and boundary of the closing measure were taken before this step, since the
            // counter describes the next one from here on.
            counter.nextMeasure();
            uint64_t entered = counter.measure();
            // Deltas count from the start of the first wanted measure, not from the start of the
            // track.
            if (entered == static_cast<uint64_t>(first)) writer.restartAt(boundary);
            if (!signatureMarks || entered < static_cast<uint64_t>(first) ||
                entered > static_cast<uint64_t>(last))
                continue;
            // Entering the first measure late, the signatures in force there are marked.
            bool inForce = entered == static_cast<uint64_t>(first);
            if (!writer.emitSignatures(attributes, boundary, static_cast<uint16_t>(entered),
                                       inForce))
                return kImportNoMemory;
        }
        // The mark that closes the last measure is out by now, so the rest of the track needn't be
        // read.
        if (counter.measure() > static_cast<uint64_t>(last)) return kImportOk;

        int byte = in.byte();
        if (byte < 0) return kImportReadError;
        ChannelMessage message;
        if (readChannelMessage(in, static_cast<uint8_t>(byte), running, message)) {
            // Messages before the first measure are dropped only after they were read in full, as
            // a later one may depend on their running status.
            if (!keeps(keep, message.status) || counter.measure() < static_cast<uint64_t>(first))
                continue;
            if (!writer.emit(now, message.status, message.data1, message.data2))
                return kImportNoMemory;
            continue;
        }
        if (byte == 0xF0 || byte == 0xF7) {
            uint64_t count = 0;
            if (!readQuantity(in, count)) return kImportReadError;
            in.skip(count);
        } else if (byte == 0xFF) {
            int type = in.byte();
            uint64_t metaLength = 0;
            if (type < 0 || !readQuantity(in, metaLength)) return kImportReadError;
            // Measures up to the time of this event have been closed above, so a silent end of the
            // track still gets its marks.
            if (type == smf::kMetaEndOfTrack) return kImportOk;
            in.skip(metaLength);
        }
    }
}
