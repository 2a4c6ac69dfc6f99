/*
 * Turns typed reads and writes into raw block transfers and keeps the failure flag for both
 * directions. Input goes through bytes(), which zero-fills whatever readRaw() could not deliver.
 * Output goes into the window while it fits, and otherwise to writeRaw(), which may empty the
 * block and set a new window.
 */
#include "song/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"

uint8_t ByteInput::byte() {
    uint8_t value = 0;
    bytes(&value, 1);
    return value;
}

int16_t ByteInput::word() {
    uint8_t raw[2] = {0, 0};
    bytes(raw, 2);
    // The low byte comes first: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives -1.
    return static_cast<int16_t>(static_cast<uint16_t>(raw[0] | (raw[1] << 8)));
}

void ByteInput::bytes(void* target, std::size_t count) {
    if (count == 0) return;
    // After a failure the source is not asked again, so later reads give only zeros.
    std::size_t got = failed_ ? 0 : readRaw(target, count);
    if (got < count) {
        failed_ = true;
        std::memset(static_cast<uint8_t*>(target) + got, 0, count - got);
    }
}

std::size_t MemoryInput::readRaw(void* target, std::size_t count) {
    std::size_t available = size_ - position_;
    if (count > available) count = available;
    std::memcpy(target, data_ + position_, count);
    position_ += count;
    return count;
}

// With 4093 bytes left in the buffer, a read of 9000 takes those first, then fetches the other
// 4907 directly, since they are no fewer than the buffer's 4096.
std::size_t DosFileInput::readRaw(void* target, std::size_t count) {
    auto* out = static_cast<uint8_t*>(target);
    std::size_t done = 0;
    while (done < count) {
        if (position_ == filled_) {
            // Large reads go straight through; small ones are served from the buffer.
            if (count - done >= sizeof buffer_) return done + file_.read(out + done, count - done);
            filled_ = file_.read(buffer_, sizeof buffer_);
            position_ = 0;
            if (filled_ == 0) break;
        }
        std::size_t take = std::min(count - done, filled_ - position_);
        std::memcpy(out + done, buffer_ + position_, take);
        position_ += take;
        done += take;
    }
    return done;
}

void ByteOutput::word(int16_t value) {
    auto bits = static_cast<uint16_t>(value);
    uint8_t raw[2] = {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8)};
    bytes(raw, 2);
}

void ByteOutput::bytes(const void* source, std::size_t count) {
    if (count == 0 || failed_) return;
    // Without a window both pointers are null and the room is 0, so everything goes to writeRaw().
    if (count <= static_cast<std::size_t>(end_ - next_)) {
        std::memcpy(next_, source, count);
        next_ += count;
        return;
    }
    if (writeRaw(source, count) < count) {
        failed_ = true;
        setWindow(nullptr, nullptr);  // everything after a failure is dropped
    }
}

bool ByteOutput::flush() {
    // failed_ is tested first because a failure has cleared the window, from which flushRaw()
    // works out its pending bytes.
    if (!failed_ && !flushRaw()) {
        failed_ = true;
        setWindow(nullptr, nullptr);
    }
    return !failed_;
}

std::size_t MemoryOutput::writeRaw(const void* source, std::size_t count) {
    auto* from = static_cast<const uint8_t*>(source);
    data.insert(data.end(), from, from + count);
    return count;
}

std::size_t DosFileOutput::writeRaw(const void* source, std::size_t count) {
    // The held bytes must reach the file before the new ones to keep the order.
    if (!flushRaw()) return 0;
    // Large writes go straight through; small ones start a new block.
    if (count >= sizeof buffer_) return file_.write(source, count);
    std::memcpy(buffer_, source, count);
    setWindow(buffer_ + count, buffer_ + sizeof buffer_);
    return count;
}

bool DosFileOutput::flushRaw() {
    // Taken before the window is reset, which would lose the fill position.
    auto pending = static_cast<std::size_t>(windowNext() - buffer_);
    setWindow(buffer_, buffer_ + sizeof buffer_);
    return pending == 0 || file_.write(buffer_, pending) == pending;
}
