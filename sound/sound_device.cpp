/*
 * Chooses and opens the sound device and gives a SoundDriver its default behaviour for the stop
 * prompt, the stop test and MIDI input. setSoundDefaults comes first, then openSoundDevice, whose
 * device start routines add their own functions to the same driver. The code it returns names the
 * device really opened and is the one to hand to closeSoundDevice. The channel routines work
 * through whatever sendMidi the device supplied and do nothing without one. The prompt hooks and
 * the image being played are kept here for the whole program.
 */
#include "sound/sound_device.h"

#include <cstdio>

#include "platform/midi_status.h"
#include "sound/midi_input.h"
#include "sound/mpu401_driver.h"
#include "sound/pc_speaker_driver.h"
#include "sound/sound_blaster_driver.h"
#include "sound/ultrasound_driver.h"
#include "sound/vmp_driver.h"
#include "ui/input.h"

SoundDriver soundDriver;

namespace {

StopPromptHooks stopPromptHooks;
PlayingImage currentImage;

// Indexed by device code, so the order must follow the values of SoundDeviceType. The first name
// also serves for codes out of range.
const char* const kDeviceNames[8] = {
    "Undefined",     "Quiet mode",          "PC speaker",        "MPU401",
    "Sound Blaster", "Sound Blaster AWE32", "UltraSound driver", "Voyetra VMP driver",
};

void defaultBeginStopPrompt() {
    // Keys typed before the music started would otherwise stop it at once.
    flushKeys();
    if (stopPromptHooks.statusNotice) {
        stopPromptHooks.statusNotice("Press any key or mouse button to stop...");
    }
}

void defaultEndStopPrompt() {
    // Drops further key presses made while stopping, so they are not taken as input afterwards.
    flushKeys();
    if (stopPromptHooks.drawStatusLine) stopPromptHooks.drawStatusLine();
}

void defaultStartMidiIn() {
    // The input handlers look at this flag: while it is set, bytes are stored for polling instead
    // of being passed straight through.
    midiInBuffering = 1;
}
void defaultStopMidiIn() {
    midiInBuffering = 0;
}

int16_t defaultStopRequested() {
    // Keys are discarded and the mouse is read on every call, whichever of them stops the music,
    // so the press that stops it is used up here.
    bool keys = discardKeys();
    classifyMouse();
    bool click = mouseEvent == kMouseLeftPress || mouseEvent == kMouseLeftDouble ||
                 mouseEvent == kMouseRightPress || mouseEvent == kMouseRightDouble;
    return keys || click ? 1 : 0;
}

// Starts one device and tells whether it is there. Quiet mode needs no start and always succeeds;
// a code without a case counts as not found.
bool tryDevice(SoundDriver& driver, int16_t type, uint16_t mpuPort, int16_t mpuIrq) {
    switch (static_cast<SoundDeviceType>(type)) {
        case SoundDeviceType::Quiet:
            return true;
        case SoundDeviceType::PcSpeaker:
            return initPcSpeaker(driver);
        case SoundDeviceType::Mpu401:
            return initMpu401(driver, mpuPort, mpuIrq);
        case SoundDeviceType::SoundBlaster:
            return initSoundBlaster(driver);
        case SoundDeviceType::UltraSound:
            return initUltraSound(driver);
        case SoundDeviceType::VoyetraVmp:
            return initVmp(driver);
        default:
            return false;
    }
}

void sendToAllChannels(const SoundDriver& driver, int16_t status, int16_t data1, int16_t data2) {
    // A device without MIDI output, such as quiet mode, leaves this empty.
    if (!driver.sendMidi) return;
    for (int16_t channel = 0; channel < 16; ++channel) {
        // The channel is the low half of the status byte: 0xC0 + 9 = 0xC9.
        driver.sendMidi(static_cast<int16_t>(status + channel), data1, data2);
    }
}

}  // namespace

const char* soundDeviceName(int16_t code) {
    return code >= 0 && code < 8 ? kDeviceNames[code] : kDeviceNames[0];
}

void setSoundDefaults(SoundDriver& driver, const StopPromptHooks& hooks) {
    // One copy serves all drivers, since the default functions receive no driver to look in; a
    // later call replaces it.
    stopPromptHooks = hooks;
    driver.beginStopPrompt = defaultBeginStopPrompt;
    driver.endStopPrompt = defaultEndStopPrompt;
    driver.startMidiIn = defaultStartMidiIn;
    driver.stopMidiIn = defaultStopMidiIn;
    driver.stopRequested = defaultStopRequested;
}

int16_t openSoundDevice(SoundDriver& driver, int16_t requested, uint16_t mpuPort, int16_t mpuIrq) {
    // Undefined means a plain search, so nothing is reported as missing.
    if (requested != static_cast<int16_t>(SoundDeviceType::Undefined)) {
        if (tryDevice(driver, requested, mpuPort, mpuIrq)) return requested;
        char text[64];
        std::snprintf(text, sizeof text, "%s not found", soundDeviceName(requested));
        if (driver.reportError) driver.reportError(text);
    }
    // The first device that starts wins. A requested device that failed is tried again when its
    // turn comes.
    const SoundDeviceType order[] = {SoundDeviceType::UltraSound, SoundDeviceType::SoundBlaster,
                                     SoundDeviceType::VoyetraVmp, SoundDeviceType::Mpu401,
                                     SoundDeviceType::PcSpeaker};
    for (SoundDeviceType type : order) {
        if (tryDevice(driver, static_cast<int16_t>(type), mpuPort, mpuIrq)) {
            return static_cast<int16_t>(type);
        }
    }
    // The search cannot fail: with no device found the program runs on silently.
    return static_cast<int16_t>(SoundDeviceType::Quiet);
}

void closeSoundDevice(int16_t type) {
    switch (static_cast<SoundDeviceType>(type)) {
        case SoundDeviceType::PcSpeaker:
            closePcSpeaker();
            break;
        case SoundDeviceType::Mpu401:
            closeMpu401();
            break;
        case SoundDeviceType::SoundBlaster:
            closeSoundBlaster();
            break;
        case SoundDeviceType::UltraSound:
            closeUltraSound();
            break;
        case SoundDeviceType::VoyetraVmp:
            closeVmp();
            break;
        // Quiet mode and unknown codes have nothing open.
        default:
            break;
    }
}

void initAllChannels(const SoundDriver& driver) {
    sendToAllChannels(driver, kProgramChange, 0, 0);
}

void initChannelVolumes(const SoundDriver& driver) {
    // Every channel starts at volume 100 of 127.
    sendToAllChannels(driver, kControlChange, kControllerVolume, 100);
}

void resetAllChannels(const SoundDriver& driver) {
    if (!driver.sendMidi) return;
    // Both messages go to one channel before the next, 32 in all. The notes are ended before the
    // controllers are put back.
    for (int16_t channel = 0; channel < 16; ++channel) {
        driver.sendMidi(static_cast<int16_t>(kControlChange + channel), kControllerAllNotesOff, 0);
        driver.sendMidi(static_cast<int16_t>(kControlChange + channel), kControllerResetAll, 0);
    }
}

void setPlayingImage(const uint8_t* image, std::size_t size) {
    // Keeps the address and size, not the bytes, so the image must outlive its use through
    // playingImage.
    currentImage = {image, size};
}

PlayingImage playingImage() {
    return currentImage;
}
