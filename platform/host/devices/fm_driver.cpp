/*
 * Turns MIDI-like events into OPL register writes, sharing nine two-operator voices among sixteen
 * channels. A note on picks a voice, loads the channel's instrument into it, works out the pitch
 * and sets the key-on bit; the ways of ending a note meet in keyOff. The running count clock_
 * stamps a voice at each start and release, and voice choice compares those stamps. Register
 * writes are grouped under a MixerChange so that one event lands on a single sample.
 */
#include "platform/host/devices/fm_driver.h"

#include <cmath>

#include "platform/host/audio/mixer.h"
#include "platform/host/devices/opl_chip.h"

namespace platform {
namespace {

// Operator register offsets of the nine two-operator voices (modulator; carrier is +3).
constexpr int kModulator[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};

// The chip's own sound when no bank is loaded: a plain electric-piano-like tone.
constexpr uint8_t kBuiltIn[16] = {0x01, 0x01, 0x4F, 0x00, 0xF1, 0xF2, 0x53, 0x74,
                                  0x00, 0x00, 0x06, 0,    0,    0,    0,    0};

}  // namespace

// Program 5 with a bank loaded gives the 16 bytes from offset 80. The bank is read again at each
// note, so its memory must stay valid while it is set.
const uint8_t* FmDriver::instrument(int number) const {
    return bank_ ? bank_ + 16 * (number & 0x7F) : kBuiltIn;
}

// Forgets the bank too, so setInstruments has to come after this call, not before.
void FmDriver::init() {
    MixerChange change;
    chip_.reset();
    chip_.write(0x01, 0x20);  // waveform select on
    chip_.write(0x08, 0x00);
    chip_.write(0xBD, 0x00);  // melodic mode
    for (Voice& v : voices_) v = Voice{};
    for (uint8_t& p : programs_) p = 0;
    bank_ = nullptr;
}

void FmDriver::setInstruments(const uint8_t* bank) {
    bank_ = bank;
}

void FmDriver::reset() {
    MixerChange change;
    for (int v = 0; v < kVoices; ++v) keyOff(v);
    // This overwrites the instrument's own release rates; the next note on a voice restores them,
    // since program() writes these registers again. Bank and channel programs are kept.
    for (int v = 0; v < kVoices; ++v) {
        int op = kModulator[v];
        chip_.write(0x80 + op, 0xFF);  // fastest release, so nothing rings on
        chip_.write(0x83 + op, 0xFF);
    }
}

// The low nibble of status is the channel and the high nibble the kind: 0x93 is a note on for
// channel 3. A note on with velocity 0 counts as a note off, and kinds without a case are ignored.
void FmDriver::event(uint8_t status, uint8_t data1, uint8_t data2) {
    int channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80:
            noteOff(channel, data1);
            break;
        case 0x90:
            if (data2 == 0) {
                noteOff(channel, data1);
            } else {
                noteOn(channel, data1, data2);
            }
            break;
        case 0xB0:
            if (data1 == 120 || data1 == 123) allNotesOff(channel);
            break;
        case 0xC0:
            programs_[channel] = data1 & 0x7F;
            break;
        default:
            break;
    }
}

void FmDriver::keyOff(int v) {
    Voice& voice = voices_[v];
    // Writes the same block and high pitch bits with the key-on bit (0x20) clear, so the note
    // keeps its pitch while it fades.
    chip_.write(0xB0 + v, (voice.block << 2) | (voice.fnum >> 8));
    voice.on = false;
    voice.age = ++clock_;
}

void FmDriver::program(int v, const uint8_t* patch, int velocity) {
    int mod = kModulator[v], car = mod + 3;
    // Softer notes: up to 24 dB more attenuation on the operators that are heard.
    int extra = (127 - velocity) * 32 / 127;
    // Adds to the six attenuation bits and keeps the two key-scaling bits above them; the clamp at
    // 63 stops a carry into those. At velocity 64 extra is 63 * 32 / 127 = 15 steps of 0.75 dB,
    // and 0x4F becomes 0x5E.
    auto level = [extra](uint8_t scaleLevel) {
        int tl = (scaleLevel & 0x3F) + extra;
        return (scaleLevel & 0xC0) | (tl > 63 ? 63 : tl);
    };
    // With this bit set both operators are heard, so both follow the velocity. Otherwise the
    // modulator only shapes the tone, and its level stays as the instrument has it.
    bool additive = patch[10] & 1;
    chip_.write(0x20 + mod, patch[0]);
    chip_.write(0x20 + car, patch[1]);
    chip_.write(0x40 + mod, additive ? level(patch[2]) : patch[2]);
    int carrierLevel = level(patch[3]);
    chip_.write(0x40 + car, carrierLevel);
    chip_.write(0x60 + mod, patch[4]);
    chip_.write(0x60 + car, patch[5]);
    chip_.write(0x80 + mod, patch[6]);
    chip_.write(0x80 + car, patch[7]);
    chip_.write(0xE0 + mod, patch[8] & 3);
    chip_.write(0xE0 + car, patch[9] & 3);
    chip_.write(0xC0 + v, patch[10] & 0x0F);
    voices_[v].carrierLevel = carrierLevel & 0x3F;
}

void FmDriver::noteOn(int channel, int key, int velocity) {
    MixerChange change;
    int chosen = -1;
    // A key that already sounds on this channel takes its own voice again, so repeating it does
    // not use up a second one.
    for (int v = 0; v < kVoices && chosen < 0; ++v) {
        if (voices_[v].on && voices_[v].channel == channel && voices_[v].key == key) chosen = v;
    }
    // A free voice, the one released longest ago; else the oldest sounding one.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        uint32_t best = UINT32_MAX;
        for (int v = 0; v < kVoices; ++v) {
            if (voices_[v].on == (pass == 1) && voices_[v].age < best) {
                best = voices_[v].age;
                chosen = v;
            }
        }
    }
    // The envelope starts its attack when key-on goes from 0 to 1, so a sounding voice must be
    // released before it is reused.
    if (voices_[chosen].on) keyOff(chosen);
    const uint8_t* patch = instrument(programs_[channel]);
    program(chosen, patch, velocity);
    int transposed = key + static_cast<int8_t>(patch[12]);
    double hertz = 440.0 * std::pow(2.0, (transposed - 69) / 12.0);
    // At block 0, 440 Hz gives 9280.2, too big for the ten-bit fnum. Four halvings bring it to
    // 580.0 at block 4. The limit is 1023.5 because anything from there up would round to 1024.
    int block = 0;
    double fnum = hertz * 1048576.0 / 49716.0;
    while (fnum >= 1023.5 && block < 7) {
        fnum /= 2;
        ++block;
    }
    Voice& voice = voices_[chosen];
    voice.channel = channel;
    // The key as received, before transposing, since noteOff looks it up by that number.
    voice.key = key;
    voice.on = true;
    voice.age = ++clock_;
    voice.block = block;
    // Pitches still too high at block 7 stay at the top value.
    voice.fnum = fnum > 1023 ? 1023 : static_cast<int>(std::lround(fnum));
    chip_.write(0xA0 + chosen, voice.fnum & 0xFF);
    // Written last, because key-on starts the note and the instrument and low pitch bits must be
    // there by then. For fnum 580 (0x244) and block 4, the low byte is 0x44 and this one 0x32.
    chip_.write(0xB0 + chosen, 0x20 | (block << 2) | (voice.fnum >> 8));
}

void FmDriver::noteOff(int channel, int key) {
    MixerChange change;
    for (int v = 0; v < kVoices; ++v) {
        if (voices_[v].on && voices_[v].channel == channel && voices_[v].key == key) keyOff(v);
    }
}

void FmDriver::allNotesOff(int channel) {
    MixerChange change;
    for (int v = 0; v < kVoices; ++v) {
        if (voices_[v].on && voices_[v].channel == channel) keyOff(v);
    }
}

FmDriver::VoiceState FmDriver::voiceState(int v) const {
    const Voice& voice = voices_[v];
    return {voice.channel, voice.key, voice.on, voice.block, voice.fnum, voice.carrierLevel};
}

}  // namespace platform
