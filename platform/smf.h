// Standard MIDI File building blocks: big-endian numbers, variable-length quantities, chunk
// headers and the kinds of status byte (the channel messages' own rules are in midi_status.h).
// Only the standard library, so that every reader and writer of MIDI data, the machine's MIDI
// log among them, can share them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/midi_status.h"

namespace smf {

// A variable-length quantity has at most this many bytes; reading stops after the last one
// whatever its top bit says.
constexpr int kMaxQuantityBytes = 5;
constexpr std::size_t kChunkHeaderSize = 8;  // four-letter tag and a 32-bit length

uint32_t readBig(const uint8_t* data, int bytes);
uint8_t* putBig(uint8_t* out, uint32_t value, int bytes);

// Bytes that putQuantity writes for the value (1 to 5).
int quantitySize(uint32_t value);
uint8_t* putQuantity(uint8_t* out, uint32_t value);
// Decodes a quantity from data[position..size); position moves past it. False when the data
// ends inside it.
bool readQuantity(const uint8_t* data, std::size_t size, std::size_t& position, uint64_t& value);
// Adds one byte of a quantity being read byte by byte; false once the quantity is complete.
inline bool addQuantityByte(uint64_t& value, uint8_t byte, int& bytesTaken) {
    value = (value << 7) | (byte & 0x7F);
    ++bytesTaken;
    return (byte & 0x80) != 0 && bytesTaken < kMaxQuantityBytes;
}

// What a byte read where a status may stand is.
enum class StatusKind {
    TwoData,  // 0x80..0xBF and 0xE0..0xEF: note off/on, aftertouch, controller, pitch bend
    OneData,  // 0xC0..0xDF: program change, channel pressure
    SysEx,    // 0xF0 and 0xF7: a quantity of bytes follows
    Meta,     // 0xFF: type, then a quantity of bytes
    Other,    // any other byte: data under the running status
};
StatusKind statusKind(uint8_t byte);

// Chunk walking over memory: the header at position, position moved past the header.
struct ChunkHeader {
    char tag[4];
    uint32_t length;
};
bool readChunkHeader(const uint8_t* data, std::size_t size, std::size_t& position,
                     ChunkHeader& chunk);
bool hasTag(const ChunkHeader& chunk, const char* tag);

// Meta event types.
constexpr uint8_t kMetaText = 0x01;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaInstrumentName = 0x04;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr uint8_t kMetaKeySignature = 0x59;

}  // namespace smf
