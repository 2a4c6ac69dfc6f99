// The MIDI log: everything the machine's MIDI devices send, at the machine time the program sent
// it (its event time, without the output latency), written at the end as a Standard MIDI File
// (format 0, 1 ms a tick).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

bool openMidiLog(const std::string& path);
void midiLogMessage(const uint8_t* bytes, std::size_t count, uint64_t micros);
// Writes the file (through a temporary file, renamed when complete).
bool closeMidiLog();

}  // namespace platform
