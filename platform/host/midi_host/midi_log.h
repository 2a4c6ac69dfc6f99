// The MIDI log: everything the machine's MIDI devices send, with its machine time, written at
// the end as a Standard MIDI File (format 0, 1 ms a tick).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

bool openMidiLog(const std::string& path);
void midiLogMessage(const uint8_t* bytes, std::size_t count);
// Writes the file (through a temporary file, renamed when complete).
bool closeMidiLog();

}  // namespace platform
