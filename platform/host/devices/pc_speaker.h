// The PC speaker: timer channel 2's square wave, heard while both gate bits of port 61h are on.
#pragma once

namespace platform {

// Called by the timer when channel 2 or the gate bits change.
void pcSpeakerSet(bool on, double hertz);
// Its state for tests: pcSpeakerState() in platform/test_doubles.h.

}  // namespace platform
