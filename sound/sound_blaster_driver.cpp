/*
 * Plays each message on two outputs: notes outside the percussion channel and program changes go
 * to the FM synthesiser, and every message also goes byte by byte to the DSP as MIDI.
 * initSoundBlaster finds and checks the card, loads the instruments, hooks the interrupt and only
 * then enters its functions in the driver; closeSoundBlaster undoes this. Incoming bytes arrive in
 * sbInputHandler, which either buffers them for polling or passes them on through sbSendMidi. That
 * function thus runs both from the program and from the interrupt, and guards the sounding notes
 * and channel volumes they share.
 */
#include "sound/sound_blaster_driver.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/far_heap.h"
#include "platform/machine.h"
#include "platform/midi_status.h"
#include "platform/sb_fm_functions.h"
#include "sound/interrupt_controller.h"
#include "sound/midi_input.h"
#include "sound/sounding_notes.h"

// For each key the status byte of the note-on that started it, channel included, or 0 when it is
// silent. sbSilence needs the channel to release the note.
uint16_t soundingNotes[128];
int16_t sbChannelVolumes[16];

namespace {

constexpr int kBankBytes = 128 * 16;
// Channels count from 0 here, so this is the one MIDI users call channel 10.
constexpr int kPercussionChannel = 9;

// Set by initSoundBlaster before the interrupt is hooked, since the handler takes its ports from
// here.
BlasterAddress address;
// Owned here; null while no complete bank is loaded.
uint8_t* instrumentBank = nullptr;

// Bit 7 of the write port is set while the DSP is busy. After 255 busy readings the byte is
// dropped, so a card that does not answer cannot hang the program.
void writeDsp(uint8_t byte) {
    for (int i = 0; i < 255; ++i) {
        if ((platform::inPort(static_cast<uint16_t>(address.port + 0x0C)) & 0x80) == 0) {
            platform::outPort(static_cast<uint16_t>(address.port + 0x0C), byte);
            return;
        }
    }
}

// MIDI thru from the input handler must not split a message sent here, nor change the
// sounding notes and volumes meanwhile.
void sbSendMidi(int16_t status, int16_t data1, int16_t data2) {
    platform::InterruptsDisabled whole;
    int channel = statusChannel(status);
    int type = statusKind(status);
    int key = data1 & 0x7F;
    if (type == kNoteOff && channel != kPercussionChannel) {
        platform::sbfmEvent(static_cast<uint8_t>(status), static_cast<uint8_t>(key),
                            static_cast<uint8_t>(data2));
        soundingNotes[key] = 0;
    } else if (type == kNoteOn && channel != kPercussionChannel) {
        if (data2 > 0) {
            // At volume 0 the synthesiser gets no note and the key is not marked as sounding, but
            // the DSP still receives the message below.
            int volume = sbChannelVolumes[channel];
            if (volume > 0) {
                // Velocity 100 at volume 64 gives 6400 / 127 + 0.5 = 50.9, cut to 50.
                int velocity = static_cast<int>(data2 * volume / 127.0 + 0.5);
                // A soft note can round down to 0, which would mean a release, so it is raised to
                // 1.
                if (velocity < 1) velocity = 1;
                platform::sbfmEvent(static_cast<uint8_t>(status), static_cast<uint8_t>(key),
                                    static_cast<uint8_t>(velocity));
                soundingNotes[key] = static_cast<uint16_t>(status);
            }
        } else {
            // A note-on with velocity 0 is a release and reaches the synthesiser as a real
            // note-off: 0x91 becomes 0x81.
            platform::sbfmEvent(static_cast<uint8_t>(kNoteOff | channel), static_cast<uint8_t>(key),
                                0);
            soundingNotes[key] = 0;
        }
    } else if (type == kControlChange && data1 == kControllerVolume) {
        // The volume acts on the velocity of later notes; notes already sounding keep theirs.
        sbChannelVolumes[channel] = data2;
    } else if (type == kProgramChange) {
        platform::sbfmEvent(static_cast<uint8_t>(status), static_cast<uint8_t>(data1), 0);
    }
    // The DSP gets the message as it came, with the velocity unscaled.
    writeDsp(static_cast<uint8_t>(status));
    writeDsp(static_cast<uint8_t>(data1));
    if (!oneDataByte(status)) writeDsp(static_cast<uint8_t>(data2));
}

void sbSilence() {
    for (int key = 0; key < 128; ++key) {
        if (soundingNotes[key] != 0) {
            int16_t status = static_cast<int16_t>(soundingNotes[key]);
            soundingNotes[key] = 0;
            // Velocity 0 makes this a release on the note's own channel, for the synthesiser and
            // the MIDI output alike.
            sbSendMidi(status, static_cast<int16_t>(key), 0);
        }
    }
    // Gives the released notes half a second to fade before the reset cuts them off.
    platform::delayMs(500);
    platform::sbfmReset();
}

void sbInputHandler() {
    platform::disableInterrupts();
    uint8_t byte = platform::inPort(static_cast<uint16_t>(address.port + 0x0A));
    // Reading this port acknowledges the DSP's interrupt; the value itself is of no use.
    platform::inPort(static_cast<uint16_t>(address.port + 0x0E));
    if (midiInBuffering.load() != 0) {
        midiInPush(byte);
    } else {
        midiInFeed(sbSendMidi, byte);
    }
    platform::enableInterrupts();
    endOfInterrupt();
}

void sbPollMidiIn(MidiMessage& message) {
    pollRingWithSink(message, sbSendMidi);
}

// Reads SBMIDI.IBK: "IBK" 1Ah, then the 128 instruments of 16 bytes.
bool loadInstrumentBank() {
    platform::DosFile file;
    if (!file.open("SBMIDI.IBK", platform::DosFile::Mode::Read)) return false;
    char signature[4];
    if (file.read(signature, 4) != 4 || std::memcmp(signature, "IBK\x1A", 4) != 0) return false;
    instrumentBank = static_cast<uint8_t*>(platform::farMalloc(kBankBytes));
    if (!instrumentBank) return false;
    // A short bank is given back and the pointer cleared, so a partly filled bank never reaches
    // the synthesiser.
    if (file.read(instrumentBank, kBankBytes) != static_cast<std::size_t>(kBankBytes)) {
        platform::farFree(instrumentBank);
        instrumentBank = nullptr;
        return false;
    }
    return true;
}

}  // namespace

BlasterAddress parseBlasterAddress(const char* value) {
    BlasterAddress result;
    if (!value) return result;
    for (const char* p = value; *p; ++p) {
        // A field letter counts only at the start or after a space, so letters inside another
        // field are passed over. If a field comes twice, the last one wins.
        if (p != value && p[-1] != ' ') continue;
        if (*p == 'A' || *p == 'a') {
            unsigned port = 0;
            int digits = 0;
            // Four hexadecimal digits at most, which always fit the 16-bit port. "A220" builds up
            // as 2, 0x22, 0x220; an "A" with no digit after it leaves the default.
            for (const char* d = p + 1; digits < 4; ++d, ++digits) {
                int v = *d >= '0' && *d <= '9'   ? *d - '0'
                        : *d >= 'A' && *d <= 'F' ? *d - 'A' + 10
                        : *d >= 'a' && *d <= 'f' ? *d - 'a' + 10
                                                 : -1;
                if (v < 0) break;
                port = port * 16 + static_cast<unsigned>(v);
            }
            if (digits > 0) result.port = static_cast<uint16_t>(port);
        } else if (*p == 'I' || *p == 'i') {
            int irq = 0;
            int digits = 0;
            // Two digits at most, so values up to 99 can result; initSoundBlaster checks the
            // range.
            for (const char* d = p + 1; *d >= '0' && *d <= '9' && digits < 2; ++d, ++digits) {
                irq = irq * 10 + (*d - '0');
            }
            if (digits > 0) result.irq = static_cast<int16_t>(irq);
        }
    }
    return result;
}

bool initSoundBlaster(SoundDriver& driver) {
    address = parseBlasterAddress(platform::dosGetEnv("BLASTER"));
    if (address.irq < 0 || address.irq > 15) return false;
    if (platform::sbfmParseBlaster() != 0 || !platform::sbfmResetDsp() ||
        (platform::sbfmDetect() & 2) == 0) {
        return false;
    }
    for (int16_t& volume : sbChannelVolumes) volume = 127;
    std::memset(soundingNotes, 0, sizeof soundingNotes);
    platform::sbfmInit();
    platform::sbfmEvent(0xB0, 103, 0);
    // A missing bank is reported but does not fail the start.
    if (loadInstrumentBank()) {
        platform::sbfmSetInstruments(instrumentBank);
    } else if (driver.reportError) {
        driver.reportError("Cannot Load Sound Blaster IBK file");
    }
    // Volumes, sounding notes and parser are ready before the hook, because from then on an
    // incoming byte may run the handler and send.
    midiInResetParser();
    hookIrq(sbInputHandler, address.irq);
    // Switches the DSP to MIDI UART mode, after which the bytes written to it are MIDI data.
    writeDsp(0x35);
    // Entered last, so a failed start leaves the driver's functions untouched for the next device.
    driver.pollMidiIn = sbPollMidiIn;
    driver.sendMidi = sbSendMidi;
    driver.silence = sbSilence;
    return true;
}

void closeSoundBlaster() {
    // The reset takes the DSP out of MIDI mode before the handler is unhooked.
    platform::sbfmResetDsp();
    releaseIrq();
    platform::sbfmReset();
    // The bank is detached from the FM functions before its memory is freed.
    platform::sbfmSetInstruments(nullptr);
    if (instrumentBank) platform::farFree(instrumentBank);
    instrumentBank = nullptr;
}
