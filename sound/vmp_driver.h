// The Voyetra VMP device: messages sent through the resident driver on interrupt 7Fh.
#pragma once

#include "sound/sound_driver.h"

bool initVmp(SoundDriver& driver);
void closeVmp();
