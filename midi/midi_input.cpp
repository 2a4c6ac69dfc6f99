/*
 * Serves bytes from a window, buffer_, whose first byte lies at offset start_ of the input. For
 * bytes in memory the window is the whole input and refill loads nothing. Seeking and skipping
 * move the position or empty the window; the DOS file itself is moved and read once a byte is
 * wanted.
 */
#include "midi/midi_input.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"

MidiInput::MidiInput(platform::DosFile& file) : file_(&file), buffer_(block_) {
    long size = file.size();
    // A file of unknown size counts as empty, so reading ends at once with the error set.
    if (size < 0) {
        error_ = true;
        size = 0;
    }
    size_ = static_cast<uint64_t>(size);
    long at = file.tell();
    fileAt_ = at >= 0 ? static_cast<uint64_t>(at) : kUnknownPosition;
    seek(0);
}

MidiInput::MidiInput(const uint8_t* data, std::size_t size)
    : buffer_(data), filled_(size), size_(size) {}

int MidiInput::refillAndTake() {
    if (!refill()) return -1;
    return buffer_[position_++];
}

// Loads the block that starts at the current position; false at the end of the file.
bool MidiInput::refill() {
    uint64_t offset = tell();
    if (file_ == nullptr || offset >= size_) {
        eof_ = true;
        return false;
    }
    // start_ takes over the whole position and position_ drops to 0, so tell() stays the same even
    // if the seek below fails.
    start_ = offset;
    position_ = filled_ = 0;
    if (offset != fileAt_ && !file_->seek(static_cast<long>(offset), 0)) {
        error_ = true;
        eof_ = true;
        return false;
    }
    filled_ = file_->read(block_, sizeof block_);
    fileAt_ = offset + filled_;
    // Bytes read before the error are still served; the unknown position forces a seek before the
    // next block.
    if (file_->error()) {
        error_ = true;
        fileAt_ = kUnknownPosition;
    }
    if (filled_ == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

std::size_t MidiInput::read(uint8_t* target, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (position_ >= filled_ && !refill()) break;
        std::size_t part = std::min(count - done, filled_ - position_);
        std::memcpy(target + done, buffer_ + position_, part);
        position_ += part;
        done += part;
    }
    return done;
}

void MidiInput::skip(uint64_t count) {
    uint64_t here = tell();
    // Compared by subtraction, as here + count could overflow. The flag is set after seek, which
    // clears it.
    if (count > size_ - here) {
        // Skipping past the last byte leaves the file at its end.
        seek(size_);
        eof_ = true;
        return;
    }
    seek(here + count);
}

void MidiInput::seek(uint64_t offset) {
    eof_ = false;
    if (offset > size_) offset = size_;
    if (file_ == nullptr) {
        position_ = static_cast<std::size_t>(offset);
        return;
    }
    // The block's end counts as inside it; reading on from there needs no seek.
    if (offset >= start_ && offset <= start_ + filled_) {
        position_ = static_cast<std::size_t>(offset - start_);
        return;
    }
    // Outside the block: the next byte loads a new one.
    start_ = offset;
    position_ = filled_ = 0;
}
