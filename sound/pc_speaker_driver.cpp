#include "sound/pc_speaker_driver.h"

#include "platform/machine.h"
#include "platform/midi_status.h"

namespace {

constexpr uint32_t kTimerClock = 1193180;
constexpr int kPitchClassHertz[12] = {266, 277, 294, 311, 330, 349, 370, 392, 416, 440, 466, 494};

void speakerOff() {
    platform::outPort(0x61, static_cast<uint8_t>(platform::inPort(0x61) & ~0x03));
}

void speakerOn(int hertz) {
    if (hertz <= 0) return;
    uint32_t divisor = kTimerClock / static_cast<uint32_t>(hertz);
    if (divisor > 0xFFFF) divisor = 0xFFFF;
    platform::outPort(0x43, 0xB6);  // channel 2, low then high byte, square wave
    platform::outPort(0x42, static_cast<uint8_t>(divisor & 0xFF));
    platform::outPort(0x42, static_cast<uint8_t>(divisor >> 8));
    platform::outPort(0x61, static_cast<uint8_t>(platform::inPort(0x61) | 0x03));
}

void pcSpeakerSendMidi(int16_t status, int16_t key, int16_t velocity) {
    // Channel 2 is programmed through the timer's shared command port, so nothing may come
    // between the writes; the note is then heard as one change.
    platform::InterruptsDisabled off;
    int type = statusKind(status);
    if (type == kNoteOn && velocity > 0) {
        speakerOff();
        speakerOn(pcSpeakerFrequency(key));
    } else if (type == kNoteOff || type == kNoteOn) {
        speakerOff();
    }
}

void pcSpeakerSilence() {
    platform::InterruptsDisabled off;
    speakerOff();
}

}  // namespace

int pcSpeakerFrequency(int key) {
    int hertz = kPitchClassHertz[((key % 12) + 12) % 12];
    int octave = key >= 60 ? (key - 48) / 12 : (key - 71) / 12;  // truncates towards zero
    if (octave > 0) return hertz << (octave - 1);
    if (octave < 0) return static_cast<int>(hertz / static_cast<double>(1 << -octave) + 0.5);
    return hertz;
}

bool initPcSpeaker(SoundDriver& driver) {
    driver.sendMidi = pcSpeakerSendMidi;
    driver.silence = pcSpeakerSilence;
    return true;
}

void closePcSpeaker() {
    speakerOff();
}
