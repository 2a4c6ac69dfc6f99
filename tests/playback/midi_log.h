// The MIDI log (KORVA_MIDI_LOG) read back: every channel message with its time in milliseconds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct LoggedMessage {
    uint32_t ms = 0;
    uint8_t status = 0, data1 = 0, data2 = 0;

    bool isNoteOn() const { return (status & 0xF0) == 0x90 && data2 != 0; }
    bool isNoteOff() const {
        return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data2 == 0);
    }
};

// Empty when the file is missing or not a Standard MIDI File.
std::vector<LoggedMessage> readMidiLog(const std::filesystem::path& path);
std::vector<LoggedMessage> noteOns(const std::vector<LoggedMessage>& log);

class KorvaRunner;
// Runs korva -mpu with the MPU-401 on the loopback and returns what it sent, from its MIDI log
// (empty, with a test failure, when the run did not end well).
std::vector<LoggedMessage> runOnLoopback(KorvaRunner& korva, const std::string& script);
