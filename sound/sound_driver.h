// The sound device record: fourteen operations through which all sound output and MIDI input
// pass. An empty slot means nothing to do; every caller tests a slot before calling it.
#pragma once

#include <cstdint>

enum class SoundDeviceType : int16_t {
    Undefined = 0,
    Quiet = 1,
    PcSpeaker = 2,
    Mpu401 = 3,
    SoundBlaster = 4,
    SoundBlasterAwe32 = 5,
    UltraSound = 6,
    VoyetraVmp = 7,
};

// Display name of a device code, as messages show it ("MPU401", "PC speaker"...).
const char* soundDeviceName(int16_t code);

// Three bytes; status 0 means no message; for statuses C0h..DFh data2 is 0.
struct MidiMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

struct SoundDriver {
    void (*reportError)(const char* text) = nullptr;
    void (*beginStopPrompt)() = nullptr;
    void (*endStopPrompt)() = nullptr;
    void (*startMidiIn)() = nullptr;
    void (*stopMidiIn)() = nullptr;
    void (*beginPlay)() = nullptr;
    void (*endPlay)() = nullptr;
    void (*pollMidiIn)(MidiMessage& message) = nullptr;
    void (*sendMidi)(int16_t status, int16_t data1, int16_t data2) = nullptr;
    void (*silence)() = nullptr;
    void (*noteHook)(int16_t key, int16_t velocity) = nullptr;  // velocity 0: released
    void (*idleHook)() = nullptr;
    void (*measureHook)() = nullptr;
    int16_t (*stopRequested)() = nullptr;  // non-zero: stop
};

// The current device. Players copy it and set their hooks in the copy.
extern SoundDriver soundDriver;

// The send operation's type, also the sink of the MIDI input parser.
using MidiSink = void (*)(int16_t status, int16_t data1, int16_t data2);
