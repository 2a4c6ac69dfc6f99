// The host's MIDI connection behind the virtual MIDI cards: the ALSA sequencer (a client named
// "KORVA" with an output port and an input port, which a person connects to a synthesiser or a
// keyboard), or a loopback that tests drive, or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// "alsa", "loop" or "none". False when the back end cannot be used (no sequencer).
bool openMidiHost(const std::string& setting);
void closeMidiHost();
bool midiHostPresent();

// Output: one complete message from a card (see MidiStream); logged when a log is open.
void midiHostSend(const uint8_t* bytes, std::size_t count);

// Input: every byte the host receives goes to each receiver (the listening cards). Receivers
// run on the back end's input thread (or the thread that feeds the loopback).
using MidiReceiver = void (*)(uint8_t byte);
void addMidiReceiver(MidiReceiver receiver);
void removeMidiReceiver(MidiReceiver receiver);
void midiHostReceive(const uint8_t* bytes, std::size_t count);

// The loopback's test side is in platform/test_doubles.h.

}  // namespace platform
