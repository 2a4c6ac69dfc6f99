// The ALSA sequencer client "KORVA": port "KORVA out" sends, port "KORVA in" receives (an input
// thread passes what arrives to midiHostReceive).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// False when there is no sequencer (no /dev/snd, as in containers and CI).
bool openAlsaMidi();
void closeAlsaMidi();
void alsaMidiSend(const uint8_t* bytes, std::size_t count);
// Keeps alsa-lib's own error lines off the terminal (SDL's audio probing uses it too).
void quietAlsaErrors();

}  // namespace platform
