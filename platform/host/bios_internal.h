// Keyboard services for the rest of the machine layer (host input and input scripts).
#pragma once

#include <cstdint>

namespace platform {

// Shift, Ctrl, Alt and the lock bits as the host keyboard reports them (bits 0-6).
void biosSetHostModifiers(uint8_t bits);
// Bits an input script holds down (Shift, Ctrl, Alt), added to the host's.
void biosSetScriptShift(uint8_t bits);
uint8_t biosScriptShift();
// The Insert key was pressed: the BIOS toggles the insert state.
void biosToggleInsert();
int biosKeysWaiting();

}  // namespace platform
