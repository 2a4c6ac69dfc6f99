// The ALSA sequencer client "KORVA": port "KORVA out" sends through a queue of its own, each
// message scheduled at its due time; port "KORVA in" receives (an input thread passes what
// arrives to midiHostReceive).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// False when there is no sequencer (no /dev/snd, as in containers and CI).
bool openAlsaMidi();
void closeAlsaMidi();
// One message, scheduled on the client's queue for its due machine time.
void alsaMidiSend(const uint8_t* bytes, std::size_t count, uint64_t dueMicros);
// Drops the channel's note messages still waiting in the queue (a stop).
void alsaMidiDropNotes(int channel);
// Keeps alsa-lib's own error lines off the terminal (SDL's audio probing uses it too).
void quietAlsaErrors();

}  // namespace platform
