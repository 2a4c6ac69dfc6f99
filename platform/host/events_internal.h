// Event pump services for the rest of the machine layer.
#pragma once

namespace platform {

// Host key events are complete for this pump: a printable key whose text never came is
// delivered with its US character.
void flushPendingHostKey();

// A quit was requested and waits for its handler.
bool quitRequestWaiting();

}  // namespace platform
