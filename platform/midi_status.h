// MIDI status bytes: the kinds of channel message (the top four bits), the system bytes, and
// how many data bytes follow each status.
//
//   if (statusKind(status) == kNoteOn && data2 != 0) ...   // a key went down
//   send(status); send(data1); if (!oneDataByte(status)) send(data2);
#pragma once

#include <cstdint>

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kKeyPressure = 0xA0;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kChannelPressure = 0xD0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSystemExclusive = 0xF0;
constexpr uint8_t kEndOfExclusive = 0xF7;
// A status byte in a file only: the meta event of a Standard MIDI File.
constexpr uint8_t kMetaEvent = 0xFF;

// Controller numbers the program sends.
constexpr uint8_t kControllerVolume = 7;
constexpr uint8_t kControllerResetAll = 121;
constexpr uint8_t kControllerAllNotesOff = 123;

// Bytes from 0x80 up are status bytes, the rest data bytes.
constexpr bool isStatusByte(int byte) {
    return byte >= 0x80;
}
// A channel message: note off .. pitch bend, on any channel.
constexpr bool isChannelStatus(int status) {
    return status >= kNoteOff && status < kSystemExclusive;
}
constexpr int statusKind(int status) {
    return status & 0xF0;
}
constexpr int statusChannel(int status) {
    return status & 0x0F;
}
// Program change and channel pressure carry one data byte; the other channel messages two.
constexpr bool oneDataByte(int status) {
    return status >= kProgramChange && status < kPitchBend;
}
// Data bytes after a channel status (0 for any other byte).
constexpr int dataByteCount(int status) {
    return !isChannelStatus(status) ? 0 : oneDataByte(status) ? 1 : 2;
}
