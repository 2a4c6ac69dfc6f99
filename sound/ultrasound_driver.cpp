/*
 * Plays and receives MIDI through a resident driver reached by far calls. Initialisation has to
 * succeed first: it finds the entry point all the other calls use, opens the driver, registers the
 * input callback and only then fills the record. Received bytes go from the callback into the
 * shared input buffer or straight to the parser; polling takes buffered bytes out one at a time,
 * echoes what they complete and notes which keys are held, so that stopping the input can release
 * them. Polling, sending and the callback hold interrupts off while they work on the shared state.
 */
#include "sound/ultrasound_driver.h"

#include <atomic>
#include <cstring>

#include "platform/machine.h"
#include "platform/midi_status.h"
#include "platform/smf.h"
#include "sound/midi_input.h"
#include "sound/sound_device.h"
#include "sound/sounding_notes.h"

namespace {

enum Function : uint16_t {
    kAnnounceBlock = 10,
    kPreparePatch = 12,
    kBlocksAnnounced = 14,
    kSendByte = 16,
    kSilence = 18,
    kOpen = 26,
    kClose = 27,
    kInputCallback = 28,
};

platform::FarVector entryPoint;
// Set by the input callback and cleared by the next poll, which does the actual recovery; the
// callback itself only leaves word.
std::atomic<bool> inputOverrun{false};

uint16_t callDriver(uint16_t function, uint16_t cx = 0) {
    platform::Registers regs;
    regs.ax = function;
    regs.cx = cx;
    platform::farCall(entryPoint, regs);
    return regs.ax;
}

// Prepares the sound a message needs, then sends it byte by byte. For 99h, 36, 100 the driver is
// given patch 164 and then the three bytes. A drum note-on outside keys 27 to 87 is dropped whole,
// while a drum note-off is sent for any key.
void usSendMidi(int16_t status, int16_t data1, int16_t data2) {
    platform::InterruptsDisabled whole;  // the input callback sends too
    int channel = statusChannel(status);
    int type = statusKind(status);
    if (type == kNoteOn && channel == 9) {
        if (data1 < 27 || data1 > 87) return;  // no drum sound there
        // Drum patches follow the 128 melodic programs, so drum key 36 is patch 128 + 36 = 164.
        callDriver(kPreparePatch, static_cast<uint16_t>(128 + data1));
    } else if (type == kProgramChange && channel != 9) {
        callDriver(kPreparePatch, static_cast<uint16_t>(data1));
    }
    callDriver(kSendByte, static_cast<uint16_t>(status & 0xFF));
    callDriver(kSendByte, static_cast<uint16_t>(data1 & 0xFF));
    // Program change and channel pressure end after one data byte; a third byte would be stray
    // data in the stream.
    if (!oneDataByte(status)) callDriver(kSendByte, static_cast<uint16_t>(data2 & 0xFF));
}

// Takes at most one byte from the buffer, so a message comes back only from the poll that
// completes it, and the other polls return status 0.
void usPollMidiIn(MidiMessage& message) {
    platform::InterruptsDisabled parserIsShared;
    // Without this, a poll that completes nothing would return the previous message again.
    midiInLast = MidiMessage{};
    if (inputOverrun.load()) {
        callDriver(kSilence);
        midiInClear();
        // A system exclusive status cancels the running status, so data bytes that arrive after
        // the loss are ignored until a new status byte comes.
        midiInFeed(nullptr, kSystemExclusive);
        inputOverrun = false;
    } else if (midiInBuffering.load() != 0) {
        int byte = midiInPop();
        if (byte >= 0) midiInFeed(usSendMidi, static_cast<uint8_t>(byte));
    }
    const MidiMessage& last = midiInLast;
    if (statusKind(last.status) == kNoteOn) {
        // A note-on with velocity 0 is a release, so it clears the entry. The mask keeps the index
        // within the 128 keys.
        soundingNotes[last.data1 & 0x7F] = last.data2 != 0 ? last.status : 0;
    } else if (statusKind(last.status) == kNoteOff) {
        soundingNotes[last.data1 & 0x7F] = 0;
    }
    message = last;
}

void usStartMidiIn() {
    midiInBuffering = 1;
}

// Releases the notes echoed from the keyboard so that none hangs.
void usStopMidiIn() {
    for (int key = 0; key < 128; ++key) {
        if (soundingNotes[key] != 0) {
            int16_t status = static_cast<int16_t>(soundingNotes[key]);
            soundingNotes[key] = 0;
            // Repeats the note-on status that started the note, with velocity 0: a held key 64 on
            // channel 0 is released by 90h, 64, 0.
            usSendMidi(status, static_cast<int16_t>(key), 0);
        }
    }
    midiInBuffering = 0;
}

void usSilence() {
    callDriver(kSilence);
}

// Hands the driver every track of the image being played, then says they are all there.
void usBeginPlay() {
    PlayingImage image = playingImage();
    std::size_t at = 0;
    smf::ChunkHeader chunk;
    // The length is compared with what is left of the image and not added to the position, so a
    // huge length cannot wrap round and pass.
    if (image.data && smf::readChunkHeader(image.data, image.size, at, chunk) &&
        smf::hasTag(chunk, "MThd") && chunk.length <= image.size - at) {
        at += chunk.length;
        while (smf::readChunkHeader(image.data, image.size, at, chunk) &&
               chunk.length <= image.size - at) {
            if (smf::hasTag(chunk, "MTrk")) {
                platform::Registers regs;
                regs.ax = kAnnounceBlock;
                regs.esDi = image.data + at;
                // The 32-bit length travels in two registers: 00012345h becomes BX = 1 and DX =
                // 2345h.
                regs.bx = static_cast<uint16_t>(chunk.length >> 16);
                regs.dx = static_cast<uint16_t>(chunk.length & 0xFFFF);
                platform::farCall(entryPoint, regs);
            }
            at += chunk.length;
        }
    }
    // Sent even when there is no image or its header does not fit; the driver is then told that
    // the blocks are complete without having received one.
    callDriver(kBlocksAnnounced);
}

void usEndPlay() {}

bool findDriver() {
    for (int number = 0x78; number <= 0x7F; ++number) {
        platform::FarVector vector = platform::getVector(number);
        // The signature's eight bytes start at offset 103h, so a shorter segment is skipped before
        // the comparison could read past its end.
        if (vector.isNull() || !vector.segment || vector.segmentSize < 0x103 + 8) continue;
        if (std::memcmp(vector.segment + 0x103, "ULTRAMID", 8) == 0) {
            entryPoint = vector;
            return true;
        }
    }
    return false;
}

}  // namespace

// Called by the driver for each received byte. An overrun discards the byte and leaves the
// cleaning up to the next poll. Without buffering the byte still goes through the parser, but with
// no sink, so this code echoes nothing.
int ultraSoundInputCallback(int status, int byte) {
    platform::disableInterrupts();
    if (status & 0x30) {
        inputOverrun = true;
    } else if (midiInBuffering.load() != 0) {
        midiInPush(static_cast<uint8_t>(byte));
    } else {
        midiInFeed(nullptr, static_cast<uint8_t>(byte));
    }
    platform::enableInterrupts();
    return 1;
}

bool initUltraSound(SoundDriver& driver) {
    if (!findDriver()) return false;
    callDriver(kOpen);
    platform::Registers regs;
    regs.ax = kInputCallback;
    regs.esDiRoutine = ultraSoundInputCallback;
    platform::farCall(entryPoint, regs);
    // A non-zero answer means that the callback was refused. The driver is already open by then,
    // so it is closed again, and the record's slots stay as they were.
    if (regs.ax != 0) {
        callDriver(kClose);
        if (driver.reportError) driver.reportError("Couldn't activate the UltraSound UART");
        return false;
    }
    inputOverrun = false;
    std::memset(soundingNotes, 0, sizeof soundingNotes);
    midiInResetParser();
    driver.startMidiIn = usStartMidiIn;
    driver.stopMidiIn = usStopMidiIn;
    driver.beginPlay = usBeginPlay;
    driver.endPlay = usEndPlay;
    driver.pollMidiIn = usPollMidiIn;
    driver.sendMidi = usSendMidi;
    driver.silence = usSilence;
    return true;
}

void closeUltraSound() {
    platform::Registers regs;
    regs.ax = kInputCallback;
    // The routine register is left empty, which takes the callback out before the driver is
    // closed.
    platform::farCall(entryPoint, regs);
    callDriver(kClose);
}
