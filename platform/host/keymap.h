// The US PC keyboard as the BIOS sees it: physical keys by make code, the (character,
// scan code) pair the BIOS buffers for each key and shift state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bios.h"

namespace platform {

// A physical key: its make code, and whether it is one of the grey keys of the enhanced
// keyboard (arrows, the Insert/Home/Page block, keypad Enter and slash) that share make codes
// with the numeric keypad but ignore Num Lock.
struct PcKey {
    uint8_t scan = 0;
    bool grey = false;
};

// What interrupt 16h function 0 returns for a key pressed with the given shift-state byte.
// False when the BIOS puts nothing in the buffer (for example Ctrl+1 or Alt+Esc).
bool biosKeyFor(PcKey key, uint8_t shiftState, BiosKey& out);

// The PC key at an SDL scancode; false for keys the PC keyboard lacks and for modifiers.
bool pcKeyFromSdl(int sdlScancode, PcKey& key);

// The key (and whether Shift is needed) that types a printable ASCII character on the US
// keyboard; false for other characters.
bool pcKeyForCharacter(char character, PcKey& key, bool& shift);

// A key name of the input scripts ("a", "Q", "+", "Enter", "Shift+Tab", "Alt+F10") as the
// BIOS reports it, with the shift-state bits held while it is typed. False for unknown names
// and for combinations the BIOS gives no key for.
bool keyNameToBios(const std::string& name, BiosKey& key, uint8_t& shiftBits);
// The same as the physical key and its shift bits, for delivery under other held modifiers.
bool keyNameToPcKey(const std::string& name, PcKey& key, uint8_t& shiftBits);

}  // namespace platform
