// What tests and benchmarks use in place of the real hardware: the MIDI loopback (the "loop"
// MIDI setting), the PC speaker's tone, and cards of their own on the I/O ports
// (host/machine_bus.h). The program's own code never includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/machine_bus.h"

namespace platform {

// MIDI loopback: what the cards sent, with machine times; input as if from a keyboard.
struct SentMidi {
    uint64_t micros;
    std::vector<uint8_t> bytes;
};
std::vector<SentMidi> takeLoopOutput();
void loopInput(const std::vector<uint8_t>& bytes);
// Called after each message sent through the loopback (benchmarks measure thru with it).
void setLoopOutputObserver(void (*observer)(const uint8_t* bytes, std::size_t count));

// The tone the PC speaker is making.
struct PcSpeakerState {
    bool on;
    double hertz;
};
PcSpeakerState pcSpeakerState();

}  // namespace platform
