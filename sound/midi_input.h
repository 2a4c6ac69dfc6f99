// The MIDI input path shared by every device with MIDI input: the buffering flag, a 256-entry
// ring of raw bytes, and the running-status parser that completes messages and echoes them to
// a sink (MIDI thru). Interrupt handlers push and feed; the main program pops.
#pragma once

#include <atomic>
#include <cstdint>

#include "sound/sound_driver.h"

// 1 between startMidiIn and stopMidiIn: input waits in the ring for pollMidiIn.
extern std::atomic<int16_t> midiInBuffering;

// The ring holds at most 255 bytes; a byte arriving when it is full is dropped.
void midiInPush(uint8_t byte);
int midiInPop();  // -1 when empty
void midiInClear();

// Parses one byte; a completed message becomes midiInLast and goes to the sink (if any).
void midiInFeed(MidiSink sink, uint8_t byte);
// Forgets the running status and any held data byte.
void midiInResetParser();

// The last completed message; cleared at every byte fed.
extern MidiMessage midiInLast;

// pollMidiIn of the devices that read their input from the ring: with buffering on, parse one
// byte from the ring with the device's send operation as sink; out gets the completed message.
void pollRingWithSink(MidiMessage& out, MidiSink sink);
