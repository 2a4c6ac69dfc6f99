/*
 * Drives an MPU-401 by polling its status port before each transfer and giving up after a bounded
 * number of tries. initMpu401 sets the file-wide port base, sends the start-up commands, then
 * hooks the interrupt and fills in the driver's operations. From then on the handler queues
 * incoming bytes or parses and echoes them, depending on the buffering flag.
 */
#include "sound/mpu401_driver.h"

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/midi_status.h"
#include "sound/interrupt_controller.h"
#include "sound/midi_input.h"

namespace {

constexpr int kPortWaits = 255;
// Both status bits are active while the port is not ready, so a clear bit means go ahead.
constexpr uint8_t kCannotSend = 0x40;
constexpr uint8_t kNothingToRead = 0x80;
constexpr uint8_t kAcknowledge = 0xFE;

uint16_t base = 0x330;

uint16_t statusPort() {
    return static_cast<uint16_t>(base + 1);
}

// MIDI thru from the input handler must not split a message sent here.
void mpuSendMidi(int16_t status, int16_t data1, int16_t data2) {
    platform::InterruptsDisabled whole;
    mpuWriteData(static_cast<uint8_t>(status));
    mpuWriteData(static_cast<uint8_t>(data1));
    if (!oneDataByte(status)) mpuWriteData(static_cast<uint8_t>(data2));
}

void mpuInputHandler() {
    platform::disableInterrupts();
    int byte = mpuReadData();
    if (byte >= 0) {
        if (midiInBuffering.load() != 0) {
            midiInPush(static_cast<uint8_t>(byte));
        } else {
            midiInFeed(mpuSendMidi, static_cast<uint8_t>(byte));
        }
    }
    platform::enableInterrupts();
    // Sent even when the read timed out, since the controller otherwise holds back further
    // interrupts of this line.
    endOfInterrupt();
}

void mpuPollMidiIn(MidiMessage& message) {
    pollRingWithSink(message, mpuSendMidi);
}

}  // namespace

bool mpuWriteData(uint8_t byte) {
    for (int i = 0; i < kPortWaits; ++i) {
        if ((platform::inPort(statusPort()) & kCannotSend) == 0) {
            platform::outPort(base, byte);
            return true;
        }
    }
    return false;
}

int mpuReadData() {
    for (int i = 0; i < kPortWaits; ++i) {
        if ((platform::inPort(statusPort()) & kNothingToRead) == 0) return platform::inPort(base);
    }
    return -1;
}

bool mpuWriteCommand(uint8_t command) {
    bool ready = false;
    for (int i = 0; i < kPortWaits && !ready; ++i) {
        ready = (platform::inPort(statusPort()) & kCannotSend) == 0;
    }
    if (!ready) return false;
    platform::outPort(statusPort(), command);
    return mpuReadData() == kAcknowledge;
}

bool mpuCommandWithRetries(uint8_t command, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (mpuWriteCommand(command)) return true;
        // Drains leftover input: a stale byte ahead of the acknowledge would make the next attempt
        // fail.
        for (int i = 0; i < attempts; ++i) mpuReadData();
    }
    return false;
}

bool initMpu401(SoundDriver& driver, uint16_t port, int16_t irq) {
    base = port == 0 ? 0x330 : port;
    int16_t line = irq == 0 ? 2 : irq;
    if (line < 0 || line > 15) return false;  // no such interrupt line: no card there
    if (!mpuCommandWithRetries(0xFF, 10)) return false;
    platform::delayMs(250);
    if (!mpuCommandWithRetries(0x3F, 100)) {
        if (driver.reportError) driver.reportError("Cannot enter MPU401 UART Mode");
        return false;
    }
    // Comes before the hook because the handler may feed the parser as soon as the line is
    // unmasked.
    midiInResetParser();
    hookIrq(mpuInputHandler, line);
    driver.pollMidiIn = mpuPollMidiIn;
    driver.sendMidi = mpuSendMidi;
    platform::delayMs(250);
    return true;
}

void closeMpu401() {
    // Released first, so the acknowledge is read by the command routine and not taken by the input
    // handler.
    releaseIrq();
    mpuCommandWithRetries(0xFF, 10);
}
