/*
 * Plays a standard MIDI file image from memory, or an event list first written out as one. The
 * image's track chunks become a linked list of read positions, each with the time of its next
 * event. A loop waits for the earliest of these times, sends what is due and looks for the next,
 * until every track has ended or the user stops. Time comes from a timer interrupt handler that
 * shares sequencerTiming with the loop; its raw interrupt count also tells when a new measure
 * begins. The timing must be set up before the handler is installed, and the timer is restored
 * after the loop.
 */
#include "sound/sequencer.h"

#include <cstring>

#include "core/hooks.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/midi_status.h"
#include "platform/smf.h"
#include "sound/sequencer_internal.h"
#include "sound/sound_device.h"

namespace {

constexpr uint8_t kActive = 1;
constexpr uint8_t kEnded = 2;
// Start value when looking for the earliest time: any real event time is smaller.
constexpr uint32_t kLatest = 0xFFFFFFFFu;

// One track of the image being played.
struct TrackState {
    uint32_t start = 0;  // offset of the track data in the image
    uint32_t position = 0;
    // Moves in step with position; reads are checked against length through this count.
    uint32_t bytesRead = 0;
    uint32_t length = 0;
    // Absolute time since the start: the sum of the deltas read so far.
    uint32_t nextTime = 0;  // ticks
    // The last status byte read, used again when an event begins with a data byte.
    uint8_t runningStatus = 0;
    uint8_t state = kActive;
    TrackState* next = nullptr;
};

class Sequencer {
  public:
    Sequencer(const SoundDriver& driver, const uint8_t* image, AttributeList* attributes)
        : driver_(driver), image_(image), attributes_(attributes) {}
    // Also frees the tracks already linked when readImage gives up halfway.
    ~Sequencer() {
        while (tracks_ != nullptr) {
            TrackState* next = tracks_->next;
            farDelete(tracks_);
            tracks_ = next;
        }
    }

    // Reads the header and the track headers; the error text, or null.
    const char* readImage(std::size_t size) {
        // 14 bytes are the 8 of the chunk header and the 6 of its data. The size test comes first
        // so that the comparison stays inside the image.
        if (size < 14 || std::memcmp(image_, "MThd", 4) != 0) return "Invalid header";
        uint32_t headerLength = smf::readBig(image_ + 4, 4);
        // A longer header is accepted and its extra bytes are passed over; size is at least 14
        // here, so the subtraction cannot wrap.
        if (headerLength < 6 || headerLength > size - 8) return "Invalid header";
        uint32_t trackCount = smf::readBig(image_ + 10, 2);
        division_ = static_cast<uint16_t>(smf::readBig(image_ + 12, 2));
        // setTempo divides by a product with this value.
        if (division_ == 0) return "Invalid header";
        std::size_t offset = 8 + static_cast<std::size_t>(headerLength);
        // Appending at the tail keeps the order of the image, which is also the order in which
        // tracks due at the same time are served.
        TrackState** tail = &tracks_;
        for (uint32_t i = 0; i < trackCount; ++i) {
            smf::ChunkHeader chunk;
            if (!smf::readChunkHeader(image_, size, offset, chunk) || !smf::hasTag(chunk, "MTrk"))
                return "Invalid track header";
            uint32_t length = chunk.length;
            // Compared with the bytes left rather than by adding to offset, where a huge length
            // could overflow. This check is what lets readByte test only the track's own length.
            if (length > size - offset) return "Invalid track header";
            auto* track = farNew<TrackState>();
            if (track == nullptr) return "Out of memory";
            track->start = track->position = static_cast<uint32_t>(offset);
            track->length = length;
            *tail = track;
            tail = &track->next;
            offset += length;
        }
        return nullptr;
    }

    int16_t play(uint16_t firstMeasure) {
        timeDue_ = kLatest;
        for (TrackState* track = tracks_; track != nullptr; track = track->next) {
            uint32_t delta = 0;
            if (!readQuantity(*track, delta)) continue;
            track->nextTime = delta;
            if (delta < timeDue_) timeDue_ = delta;
        }
        setUpTiming(firstMeasure);
        return runLoop();
    }

  private:
    void setUpTiming(uint16_t firstMeasure) {
        SequencerTiming& s = sequencerTiming;
        s.tempo = 100;
        s.numerator = 4;
        s.denominator = 4;
        s.division = division_;
        // The same value setTempo works out for tempo 100 and a division of 120: 60000000 / 12000.
        s.microsPerTick.store(5000);
        s.accumulator.store(0);
        s.tickCount.store(0);
        s.rawCount.store(0);
        s.waitedTick.store(kLatest);
        s.reachedTick.store(kLatest);
        s.baseRawCount = 0;
        s.currentMeasure = s.baseMeasure = firstMeasure;
        if (attributes_ != nullptr) {
            // The entry in force may belong to an earlier measure, as when playing starts in the
            // middle of the song. The search leaves the list's cursor on the entry found, so it is
            // read before the next search moves it.
            if (findAttributesInForce(*attributes_, firstMeasure, MeasureAttributes::kTempo))
                setTempo(attributes_->cursorItem()->tempo);
            if (findAttributesInForce(*attributes_, firstMeasure,
                                      MeasureAttributes::kTimeSignature))
                setTimeSignature(*attributes_->cursorItem());
        }
        // Needs the tempo and time signature set above, and publishNextMeasure needs this result.
        s.rawPerMeasure = measureInterrupts();
        publishNextMeasure();
    }

    // Where the handler is to wake the loop for the next measure's hook.
    void publishNextMeasure() {
        SequencerTiming& s = sequencerTiming;
        // With first measure 2 and 240 interrupts a measure the next one is due at 240, and at 480
        // once measure 3 is current. A length of 0 has no boundaries, so the wake-up is put far
        // ahead.
        uint32_t next =
            s.rawPerMeasure == 0
                ? s.rawCount.load() + 0x7FFFFFFFu
                : s.baseRawCount + (s.currentMeasure - s.baseMeasure + 1) * s.rawPerMeasure;
        s.nextMeasureRaw.store(next);
    }

    void setTempo(uint16_t tempo) {
        // Zero would divide by zero below; the tempo in force stays.
        if (tempo == 0) return;
        SequencerTiming& s = sequencerTiming;
        s.tempo = tempo;
        uint32_t product = static_cast<uint32_t>(s.division) * tempo;
        // Whole microseconds: a division of 120 at tempo 120 gives 4166, the fraction dropped.
        s.microsPerTick.store(60000000u / product, std::memory_order_release);
    }

    void setTimeSignature(const MeasureAttributes& entry) {
        SequencerTiming& s = sequencerTiming;
        s.numerator = entry.numerator;
        // The power 3 gives 8. From 8 up the shifted value no longer fits in a byte, so 4 is used.
        s.denominator =
            static_cast<uint8_t>(entry.denominatorPower < 8 ? 1 << entry.denominatorPower : 4);
    }

    // The current measure's own attributes replace the running ones first.
    uint32_t measureInterrupts() {
        SequencerTiming& s = sequencerTiming;
        if (attributes_ != nullptr) {
            auto number = static_cast<uint16_t>(s.currentMeasure);
            // The flags tell which values this measure's entry sets; the others carry on from the
            // measures before.
            uint8_t flags = findAttributes(*attributes_, number, 0xFF);
            if (flags & MeasureAttributes::kTempo) setTempo(attributes_->cursorItem()->tempo);
            if (flags & MeasureAttributes::kTimeSignature)
                setTimeSignature(*attributes_->cursorItem());
        }
        return rawInterruptsPerMeasure(s.numerator, s.denominator, s.tempo);
    }

    void trackMeasures() {
        SequencerTiming& s = sequencerTiming;
        if (s.rawPerMeasure == 0) return;
        uint32_t raw = s.rawCount.load(std::memory_order_acquire);
        // With base measure 1 at count 0 and 240 interrupts a measure, a count of 500 gives 500 /
        // 240 = 2, so measure 3.
        uint32_t measure = (raw - s.baseRawCount) / s.rawPerMeasure + s.baseMeasure;
        if (measure == s.currentMeasure) return;
        // Set before measureInterrupts, which looks up the attributes by this number.
        s.currentMeasure = measure;
        if (driver_.measureHook != nullptr) driver_.measureHook();
        uint32_t perMeasure = measureInterrupts();
        // Counting starts afresh when the length changes. After three measures of 240, a count of
        // 720 divided by a new length of 120 would give six measures gone instead of three.
        if (perMeasure != s.rawPerMeasure) {
            s.rawPerMeasure = perMeasure;
            s.baseRawCount = raw;
            s.baseMeasure = measure;
        }
        publishNextMeasure();
    }

    void pollInput() {
        if (driver_.pollMidiIn == nullptr) return;
        MidiMessage message;  // thru happens in the driver; playing ignores the input
        driver_.pollMidiIn(message);
    }

    int16_t waitFor(uint32_t time) {
        SequencerTiming& s = sequencerTiming;
        s.waitedTick.store(time);  // sequentially consistent: see the timer's handler
        pollInput();
        for (;;) {
            if (driver_.idleHook != nullptr) driver_.idleHook();
            // Runs before the time test, so the measure hook has moved the score on before the
            // notes that open the new measure are sent.
            trackMeasures();
            // Tested before the stop request: events already due are played even if the user is
            // stopping.
            if (s.tickCount.load() >= time) {
                // The events play at the time of the interrupt that made them due, however
                // late this loop got round to them.
                if (s.reachedTick.load(std::memory_order_acquire) == time)
                    platform::eventTimeFrom(s.reachedAt.load(std::memory_order_relaxed));
                return 0;
            }
            if (driver_.stopRequested != nullptr) {
                int16_t stop = driver_.stopRequested();
                if (stop != 0) return stop;
            }
            pollInput();
            // The machine's wait: on the real clock it sleeps until the next interrupt (the
            // timer's moves the tick count), on the virtual clock it lets time move.
            platform::idle();
        }
    }

    bool readByte(TrackState& track, uint8_t& byte) {
        if (track.bytesRead >= track.length) return false;
        byte = image_[track.position++];
        ++track.bytesRead;
        return true;
    }

    // False when the track's data ends inside the quantity; value is then left untouched.
    bool readQuantity(TrackState& track, uint32_t& value) {
        uint64_t quantity = 0;
        int taken = 0;
        uint8_t byte;
        do {
            if (!readByte(track, byte)) return false;
        } while (smf::addQuantityByte(quantity, byte, taken));
        value = static_cast<uint32_t>(quantity);
        return true;
    }

    bool skip(TrackState& track, uint32_t count) {
        // bytesRead never exceeds length, so the difference cannot wrap, whereas adding a large
        // count to bytesRead could.
        if (count > track.length - track.bytesRead) return false;
        track.position += count;
        track.bytesRead += count;
        return true;
    }

    void send(uint8_t status, uint8_t data1, uint8_t data2) {
        if (driver_.sendMidi != nullptr) driver_.sendMidi(status, data1, data2);
        if (driver_.noteHook == nullptr) return;
        // A note-on with velocity 0 passes that 0 on, which the hook takes as a release.
        if (statusKind(status) == kNoteOn) driver_.noteHook(data1, data2);
        if (statusKind(status) == kNoteOff) driver_.noteHook(data1, 0);
    }

    // One event of the track; false when the track ends.
    bool playNextEvent(TrackState& track) {
        if (track.bytesRead >= track.length) return false;
        uint8_t status = image_[track.position];
        if (isStatusByte(status)) {
            skip(track, 1);
            track.runningStatus = status;
        } else {
            // The byte is a data byte and stays unread, so it is fetched as data1 below.
            status = track.runningStatus;
        }
        if (isChannelStatus(status)) {
            uint8_t data1 = 0, data2 = 0;
            if (!readByte(track, data1)) return false;
            if (!oneDataByte(status) && !readByte(track, data2)) return false;
            send(status, data1, data2);
        } else if (status == kSystemExclusive || status == kEndOfExclusive) {
            uint32_t count = 0;
            if (!readQuantity(track, count) || !skip(track, count)) return false;
        } else if (status == kMetaEvent) {
            // The type is not examined, so an end-of-track event is skipped like the others; the
            // track ends because no delta follows it.
            uint8_t type = 0;
            uint32_t count = 0;
            if (!readByte(track, type) || !readQuantity(track, count) || !skip(track, count))
                return false;  // a tempo event is read and has no further effect
        } else {
            // The length of any other event is unknown, so the track cannot be read further. A
            // track that begins without a status byte ends here too, with running status 0.
            return false;
        }
        uint32_t delta = 0;
        // The usual end of a track: its last event has been handled, and there is no delta after
        // it.
        if (!readQuantity(track, delta)) return false;
        track.nextTime += delta;
        return true;
    }

    // Serves every track whose events are due at time; false when none is active any more.
    bool dispatch(uint32_t time) {
        if (timeDue_ > time) return true;
        // time is a copy of the old value, so the caller passing timeDue_ itself does no harm.
        timeDue_ = kLatest;
        bool anyActive = false;
        for (TrackState* track = tracks_; track != nullptr; track = track->next) {
            if (track->state != kActive) continue;
            // A zero delta leaves nextTime unchanged, so all the notes of a chord go out in this
            // one pass.
            while (track->nextTime <= time) {
                if (!playNextEvent(*track)) {
                    track->state = kEnded;
                    break;
                }
            }
            if (track->state != kActive) continue;
            anyActive = true;
            if (track->nextTime < timeDue_) timeDue_ = track->nextTime;
        }
        return anyActive;
    }

    int16_t runLoop() {
        if (driver_.beginPlay != nullptr) driver_.beginPlay();
        // Saved before the new vector is set, since it is what gets put back at the end.
        sequencer_internal::previousTimerVector = platform::getVector(8);
        platform::setVector(8, sequencerTimerHandler);
        // After the control word the timer takes its divisor as low byte, then high byte.
        platform::outPort(0x43, kTimerControl);
        platform::outPort(0x40, kPlayTimerDivisor & 0xFF);
        platform::outPort(0x40, kPlayTimerDivisor >> 8);
        if (driver_.startMidiIn != nullptr) driver_.startMidiIn();
        if (driver_.beginStopPrompt != nullptr) driver_.beginStopPrompt();

        int16_t stop = 0;
        bool anyActive = false;
        for (TrackState* track = tracks_; track != nullptr; track = track->next)
            anyActive = anyActive || track->state == kActive;
        while (anyActive) {
            stop = waitFor(timeDue_);
            // Leaves without dispatching, so nothing more is sent from the tracks; the steps below
            // run in either case.
            if (stop != 0) break;
            anyActive = dispatch(timeDue_);
        }

        if (driver_.endStopPrompt != nullptr) driver_.endStopPrompt();
        if (driver_.stopMidiIn != nullptr) driver_.stopMidiIn();
        // Back to 18.2 Hz and the previous handler. The machine's time of day follows the host
        // clock, not the interrupts, so it needs no correction afterwards.
        platform::outPort(0x43, kTimerControl);
        // The timer takes a divisor of 0 as 65536, its slowest rate.
        platform::outPort(0x40, 0);
        platform::outPort(0x40, 0);
        platform::setVector(8, sequencer_internal::previousTimerVector);
        // A stop can leave notes sounding whose note-offs were still to come.
        resetAllChannels(driver_);
        if (driver_.silence != nullptr) driver_.silence();
        if (driver_.endPlay != nullptr) driver_.endPlay();
        return stop;
    }

    // Held by reference, and the image by pointer: both must outlive the sequencer.
    const SoundDriver& driver_;
    const uint8_t* image_;
    AttributeList* attributes_;
    TrackState* tracks_ = nullptr;
    uint16_t division_ = kImageDivision;
    uint32_t timeDue_ = kLatest;
};

void report(const SoundDriver& driver, const char* text) {
    if (driver.reportError != nullptr) driver.reportError(text);
}

}  // namespace

// Returns 1 when the image cannot be read, otherwise the stop value, 0 when played to the end. The
// image must stay in place until then, as events are read from it while playing.
int16_t playMidiImage(const SoundDriver& driver, const uint8_t* image, std::size_t size,
                      AttributeList* attributes, uint16_t firstMeasure) {
    if (image == nullptr) {
        report(driver, "Invalid header");
        return 1;
    }
    Sequencer sequencer(driver, image, attributes);
    if (const char* error = sequencer.readImage(size)) {
        report(driver, error);
        return 1;
    }
    return sequencer.play(firstMeasure);
}

int16_t playEventList(const SoundDriver& driver, const EventList& events, AttributeList* attributes,
                      uint16_t firstMeasure) {
    MidiImage image = writeMidiImage(events);
    if (image.data == nullptr) {
        // The release comes too late for this call, which is not tried again.
        if (programHooks.releaseMemory != nullptr) programHooks.releaseMemory();
        report(driver, kNotEnoughMemory);
        return 1;
    }
    setPlayingImage(image.data, image.size);
    int16_t result = playMidiImage(driver, image.data, image.size, attributes, firstMeasure);
    // Withdrawn before the image is freed, so that no pointer to freed memory stays registered.
    setPlayingImage(nullptr, 0);
    freeMidiImage(image);
    return result;
}
