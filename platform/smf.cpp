/*
 * Converts between bytes and the numbers of MIDI files, keeping no state: writers return the
 * advanced output pointer, and the readers of quantities and chunk headers move the caller's
 * position. Only those two readers check bounds; the other functions rely on the caller's buffer.
 */
#include "platform/smf.h"

#include <cstring>

namespace smf {

uint32_t readBig(const uint8_t* data, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | data[i];
    return value;
}

uint8_t* putBig(uint8_t* out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) *out++ = static_cast<uint8_t>(value >> (8 * i));
    return out;
}

int quantitySize(uint32_t value) {
    int size = 1;
    while (value >= 0x80 && size < kMaxQuantityBytes) {
        value >>= 7;
        ++size;
    }
    return size;
}

// The 7-bit groups come out lowest first, so they are buffered and written in reverse, with the
// top bit on all but the last: 0x80 becomes 0x81 0x00.
uint8_t* putQuantity(uint8_t* out, uint32_t value) {
    uint8_t bytes[kMaxQuantityBytes];
    int count = 0;
    do {
        bytes[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < kMaxQuantityBytes);
    while (count > 1) *out++ = static_cast<uint8_t>(bytes[--count] | 0x80);
    *out++ = bytes[0];
    return out;
}

bool readQuantity(const uint8_t* data, std::size_t size, std::size_t& position, uint64_t& value) {
    value = 0;
    int taken = 0;
    while (position < size) {
        if (!addQuantityByte(value, data[position++], taken)) return true;
    }
    return false;
}

StatusKind statusKind(uint8_t byte) {
    if ((byte >= 0x80 && byte <= 0xBF) || (byte >= 0xE0 && byte <= 0xEF))
        return StatusKind::TwoData;
    if (byte >= 0xC0 && byte <= 0xDF) return StatusKind::OneData;
    if (byte == 0xF0 || byte == 0xF7) return StatusKind::SysEx;
    if (byte == 0xFF) return StatusKind::Meta;
    return StatusKind::Other;
}

bool readChunkHeader(const uint8_t* data, std::size_t size, std::size_t& position,
                     ChunkHeader& chunk) {
    // position is compared first, because size - position would wrap if it were larger. The
    // chunk's length is not checked against the data.
    if (position > size || size - position < kChunkHeaderSize) return false;
    std::memcpy(chunk.tag, data + position, 4);
    chunk.length = readBig(data + position + 4, 4);
    position += kChunkHeaderSize;
    return true;
}

bool hasTag(const ChunkHeader& chunk, const char* tag) {
    // The tag has no terminating zero.
    return std::memcmp(chunk.tag, tag, 4) == 0;
}

}  // namespace smf
