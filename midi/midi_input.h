// Byte access to a MIDI file for the reader: a DOS file read ahead in blocks, or bytes in
// memory (tests, fuzzing). Remembers the end of file and read errors as the DOS file does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/smf.h"

namespace platform {
class DosFile;
}

class MidiInput {
  public:
    explicit MidiInput(platform::DosFile& file);
    MidiInput(const uint8_t* data, std::size_t size);
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    // The next byte, -1 at the end of the file (eof() then holds).
    int byte() {
        if (position_ < filled_) return buffer_[position_++];
        return refillAndTake();
    }
    // Reads up to count bytes; fewer at the end of the file.
    std::size_t read(uint8_t* target, std::size_t count);
    // Moves on by count bytes; past the end the file is at its end.
    void skip(uint64_t count);
    // Absolute position; clears the end-of-file state.
    void seek(uint64_t offset);
    void rewind() { seek(0); }
    uint64_t tell() const { return start_ + position_; }
    bool eof() const { return eof_; }
    bool error() const { return error_; }

  private:
    int refillAndTake();
    bool refill();

    platform::DosFile* file_ = nullptr;
    const uint8_t* buffer_;
    std::size_t filled_ = 0;
    std::size_t position_ = 0;
    uint64_t start_ = 0;  // file offset of buffer_[0]
    uint64_t size_ = 0;
    static constexpr uint64_t kUnknownPosition = ~uint64_t{0};
    uint64_t fileAt_ = kUnknownPosition;  // where the DOS file stands: reading on needs no seek
    bool eof_ = false;
    bool error_ = false;
    uint8_t block_[16384];
};

// A variable-length quantity read byte by byte; false when the input ends inside it.
inline bool readQuantity(MidiInput& in, uint64_t& value) {
    value = 0;
    int taken = 0;
    for (;;) {
        int byte = in.byte();
        if (byte < 0) return false;
        if (!smf::addQuantityByte(value, static_cast<uint8_t>(byte), taken)) return true;
    }
}
