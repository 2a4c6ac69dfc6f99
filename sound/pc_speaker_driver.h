// The PC speaker device: one square-wave tone at a time from timer channel 2.
#pragma once

#include <cstdint>

#include "sound/sound_driver.h"

bool initPcSpeaker(SoundDriver& driver);
void closePcSpeaker();
// The tone of a key in hertz (266 Hz for middle C's octave of C, 440 Hz for key 69).
int pcSpeakerFrequency(int key);
