// What tests and benchmarks use in place of the real hardware: the MIDI loopback (the "loop"
// MIDI setting), the PC speaker's tone, and cards of their own on the I/O ports
// (host/machine_bus.h). The program's own code never includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/machine_bus.h"

namespace platform {

// MIDI loopback: what the cards sent, as a synthesiser on the other end received it, and input
// as if from a keyboard. Like the ALSA sequencer's queue, the loopback delivers each message at
// its due time (the machine time it was sent plus the output latency) from a thread of its own;
// what is due already, with nothing before it, is delivered at once (always on the virtual
// clock, which has no latency).
struct SentMidi {
    uint64_t micros;  // when delivered
    uint64_t due;     // when it was scheduled for
    std::vector<uint8_t> bytes;
};
std::vector<SentMidi> takeLoopOutput();
// Messages scheduled and not delivered yet.
std::size_t loopOutputWaiting();
void loopInput(const std::vector<uint8_t>& bytes);
// Called after each message sent through the loopback (benchmarks measure thru with it).
void setLoopOutputObserver(void (*observer)(const uint8_t* bytes, std::size_t count));

// The machine time at which timer channel 0's schedule started (when it was last programmed):
// interrupt n is due n periods after it.
uint64_t timerScheduleStartMicros();

// The tone the PC speaker is making.
struct PcSpeakerState {
    bool on;
    double hertz;
};
PcSpeakerState pcSpeakerState();

}  // namespace platform
