// Input scripts parsed into a list of machine actions, shared by the parser and the runner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/host/keymap.h"

namespace platform {

struct ScriptAction {
    enum class Kind { Key, Hold, Release, Mouse, Wait, Snapshot, Midi, End };
    Kind kind = Kind::End;
    int line = 0;
    BiosKey key{};          // Key: the character typed when there is no PC key for it
    bool hasPcKey = false;  // Key: the code follows from the key and the shift state
    PcKey pcKey{};
    uint8_t shiftBits = 0;  // Key: held while it is delivered; Hold/Release: the modifier
    int x = 0, y = 0;       // Mouse: position
    int buttons = 0;        // Mouse: the buttons held after the action
    bool setButtons = false;
    int buttonMask = 0;          // Mouse: the buttons this action presses or releases
    uint64_t ms = 0;             // Wait
    std::string file;            // Snapshot
    std::vector<uint8_t> bytes;  // Midi: what the keyboard sends
};

// Parses a whole script; false with "line N: reason" in error.
bool parseScript(const std::string& text, std::vector<ScriptAction>& actions, std::string& error);

}  // namespace platform
