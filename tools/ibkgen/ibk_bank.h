// The Sound Blaster instrument bank (IBK): 128 instruments of 16 bytes in the SBI register
// layout, then 128 names of 9 bytes, behind the signature "IBK" 1Ah.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct IbkInstrument {
    std::array<uint8_t, 16> bytes{};
    std::string name;
};

// Reads the patch definitions (one "program name 11-hex-bytes transpose" line per program,
// '#' comments). Every program 0..127 must be defined exactly once. On error returns false
// with a message naming the line.
bool parsePatches(const std::string& text, std::array<IbkInstrument, 128>& bank,
                  std::string& error);

std::vector<uint8_t> ibkImage(const std::array<IbkInstrument, 128>& bank);
