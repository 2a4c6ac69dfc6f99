// The Sound Blaster device: FM synthesis through the FM-music functions with the instrument
// bank SBMIDI.IBK, MIDI output and input through the DSP's MIDI UART mode.
#pragma once

#include <cstdint>

#include "sound/sound_driver.h"

struct BlasterAddress {
    uint16_t port = 0x220;
    int16_t irq = 7;
};
// The A (hexadecimal) and I (decimal) fields of a BLASTER value; defaults where missing.
BlasterAddress parseBlasterAddress(const char* value);

bool initSoundBlaster(SoundDriver& driver);
void closeSoundBlaster();

// Channel volumes (controller 7), 127 at start.
extern int16_t sbChannelVolumes[16];
