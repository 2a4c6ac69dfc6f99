// The UltraSound device through its resident MIDI driver: found by the driver's signature
// behind one of the vectors 78h..7Fh, called far with the function number in AX.
#pragma once

#include "sound/sound_driver.h"

bool initUltraSound(SoundDriver& driver);
void closeUltraSound();

// The input callback the driver calls with a status (bits 30h: overrun) and a received byte.
int ultraSoundInputCallback(int status, int byte);
