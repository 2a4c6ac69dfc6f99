// Opening and closing the sound device, the stop prompt and stop test defaults, and the
// channel set-up that every producer of sound relies on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/sound_driver.h"

// The status-line functions the default stop prompt uses (the shell's).
struct StopPromptHooks {
    void (*statusNotice)(const char* text) = nullptr;
    void (*drawStatusLine)() = nullptr;
};

// Fills slots 2 to 5 and 14 of the record with their defaults; the stop prompt shows its
// notice through the given status-line functions.
void setSoundDefaults(SoundDriver& driver, const StopPromptHooks& hooks);

// Tries the requested device (0: detect), else detects in the order UltraSound, Sound
// Blaster, VMP, MPU-401, PC speaker; returns the type in use. A forced device that is not
// found is reported through reportError as "<name> not found". The MPU-401's port and IRQ:
// 0 means the defaults, 330h and 2.
int16_t openSoundDevice(SoundDriver& driver, int16_t requested, uint16_t mpuPort = 0,
                        int16_t mpuIrq = 0);
void closeSoundDevice(int16_t type);

// Program 0 on channels 0..15; then volume 100 on each; reset (all notes off, reset all
// controllers) on each.
void initAllChannels(const SoundDriver& driver);
void initChannelVolumes(const SoundDriver& driver);
void resetAllChannels(const SoundDriver& driver);

// The Standard MIDI File image being played, for drivers that are given its tracks before
// playing (the UltraSound's beginPlay). The sequencer sets it around a play.
void setPlayingImage(const uint8_t* image, std::size_t size);
struct PlayingImage {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
};
PlayingImage playingImage();
