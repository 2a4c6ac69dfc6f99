// The FM-music driver: plays MIDI-like events on the OPL's nine voices with 16-byte
// instruments (the SBI layout of an IBK bank): voice allocation, note on and off, program
// change, controllers, reset.
#pragma once

#include <cstdint>

namespace platform {

class OplChip;

class FmDriver {
  public:
    explicit FmDriver(OplChip& chip) : chip_(chip) {}

    void init();                               // function 0
    void setInstruments(const uint8_t* bank);  // function 1: 128 x 16 bytes, kept by pointer
    void reset();                              // function 2: all voices off
    void event(uint8_t status, uint8_t data1, uint8_t data2);

    // For tests: what voice v is doing.
    struct VoiceState {
        int channel, key;
        bool on;
        int block, fnum, carrierLevel;
    };
    VoiceState voiceState(int v) const;

    static constexpr int kVoices = 9;

  private:
    struct Voice {
        int channel = -1, key = -1;
        bool on = false;
        uint32_t age = 0;
        int block = 0, fnum = 0, carrierLevel = 63;
    };

    const uint8_t* instrument(int program) const;
    void noteOn(int channel, int key, int velocity);
    void noteOff(int channel, int key);
    void allNotesOff(int channel);
    void keyOff(int v);
    void program(int v, const uint8_t* patch, int velocity);

    OplChip& chip_;
    const uint8_t* bank_ = nullptr;
    uint8_t programs_[16] = {};
    Voice voices_[kVoices];
    uint32_t clock_ = 0;
};

}  // namespace platform
