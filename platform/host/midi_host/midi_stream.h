// Assembles a stream of MIDI bytes (as a card's UART sends them) into complete messages:
// running status, system exclusive up to F7, real-time bytes on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class MidiStream {
  public:
    // Feeds one byte; returns true when it completed a message, then available in message().
    bool feed(uint8_t byte);
    const std::vector<uint8_t>& message() const { return message_; }

  private:
    std::vector<uint8_t> message_;
    std::vector<uint8_t> pending_;
    uint8_t runningStatus_ = 0;
    bool inSysEx_ = false;
};

// Data bytes that follow a status byte (system exclusive: 0, its end is F7).
int midiDataLength(uint8_t status);

}  // namespace platform
