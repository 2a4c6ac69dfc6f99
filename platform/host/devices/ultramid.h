// The UltraSound card's resident MIDI driver: found through an interrupt vector whose segment
// carries "ULTRAMID" at offset 103h, called far with the function in AX, and answered by the
// General MIDI wavetable synthesiser. MIDI input from the host goes to its input callback.
#pragma once

#include <string>

namespace platform {

constexpr int kUltramidVector = 0x78;

// Installs the driver (present) with its SoundFont, or removes it.
void installUltramid(bool present, const std::string& soundFont);
bool ultramidInstalled();

}  // namespace platform
