/*
 * Takes raw MIDI input bytes to complete messages, either parsed on arrival or held in a ring
 * until polled. midiInPush moves only the write index and midiInPop only the read index, so the
 * ring works without a lock between one producer and one consumer. The parser and midiInLast have
 * no such split, which is why polling and resetting run with interrupts disabled.
 */
#include "sound/midi_input.h"

#include "platform/machine.h"
#include "platform/midi_status.h"

std::atomic<int16_t> midiInBuffering{0};
MidiMessage midiInLast;

namespace {

struct MidiInRing {
    uint16_t entries[256] = {};
    std::atomic<uint8_t> writeIndex{0};  // the input handler's
    std::atomic<uint8_t> readIndex{0};   // the main program's
};

MidiInRing ring;

struct MidiInParser {
    uint8_t runningStatus = 0;
    uint8_t firstData = 0;
    bool haveFirst = false;
};

MidiInParser parser;

}  // namespace

void midiInPush(uint8_t byte) {
    uint8_t write = ring.writeIndex.load(std::memory_order_relaxed);
    uint8_t next = static_cast<uint8_t>(write + 1);                      // wraps from 255 to 0
    // Equal indices mean empty, so one entry stays unused: with read at 0 and write at 255, next
    // is 0 and the byte is refused.
    if (next == ring.readIndex.load(std::memory_order_acquire)) return;  // full: dropped
    ring.entries[write] = byte;
    // Published after the entry is stored, so a reader that sees the new index also sees the byte.
    ring.writeIndex.store(next, std::memory_order_release);
}

int midiInPop() {
    uint8_t read = ring.readIndex.load(std::memory_order_relaxed);
    if (read == ring.writeIndex.load(std::memory_order_acquire)) return -1;
    int byte = ring.entries[read];
    ring.readIndex.store(static_cast<uint8_t>(read + 1), std::memory_order_release);
    return byte;
}

void midiInClear() {
    ring.readIndex.store(ring.writeIndex.load(std::memory_order_acquire),
                         std::memory_order_release);
}

void midiInResetParser() {
    platform::InterruptsDisabled parserIsShared;
    parser = MidiInParser{};
}

void midiInFeed(MidiSink sink, uint8_t byte) {
    midiInLast = MidiMessage{};
    if (byte >= 0xF8) return;        // real time: no effect on the parser
    if (byte >= kSystemExclusive) {  // system exclusive and common: no running status any more
        parser = MidiInParser{};
        return;
    }
    if (isStatusByte(byte)) {
        parser.runningStatus = byte;
        parser.haveFirst = false;
        return;
    }
    if (parser.runningStatus == 0) return;
    MidiMessage message;
    message.status = parser.runningStatus;
    if (oneDataByte(parser.runningStatus)) {
        message.data1 = byte;
    } else if (!parser.haveFirst) {
        parser.firstData = byte;
        parser.haveFirst = true;
        return;
    } else {
        message.data1 = parser.firstData;
        message.data2 = byte;
    }
    midiInLast = message;
    if (sink) sink(message.status, message.data1, message.data2);
    // The running status stays, so two more data bytes make another message.
    parser.haveFirst = false;
}

void pollRingWithSink(MidiMessage& out, MidiSink sink) {
    // The input handler feeds the same parser while buffering is off.
    platform::InterruptsDisabled parserIsShared;
    // midiInFeed does not run when the ring is empty or buffering is off; out must not repeat an
    // old message then.
    midiInLast = MidiMessage{};
    if (midiInBuffering.load() != 0) {
        int byte = midiInPop();
        if (byte >= 0) midiInFeed(sink, static_cast<uint8_t>(byte));
    }
    out = midiInLast;
}
