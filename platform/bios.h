// The BIOS keyboard: a key buffer of (character, scan code) pairs exactly as a PC BIOS reports
// them, and the shift-state byte. Keys arrive from the display back end (window), from an
// input script, or from tests.
#pragma once

#include <cstdint>

namespace platform {

// Shift-state byte bits (interrupt 16h function 2).
enum ShiftBits : uint8_t {
    kRightShift = 0x01,
    kLeftShift = 0x02,
    kCtrl = 0x04,
    kAlt = 0x08,
    kScrollLock = 0x10,
    kNumLock = 0x20,
    kCapsLock = 0x40,
    kInsert = 0x80,
};

struct BiosKey {
    uint8_t character;  // 0 for extended keys
    uint8_t scanCode;
};

// Interrupt 16h function 1: is a key waiting? Pumps host events first.
bool biosKeyAvailable();
// Interrupt 16h function 0: takes the next key, waiting (and pumping events) until one comes.
BiosKey biosReadKey();
// Interrupt 16h function 2.
uint8_t biosShiftState();

// Feeding the buffer (back ends, scripts, tests). The buffer holds 15 keys like the BIOS one;
// further keys are dropped with a beep.
void biosPushKey(uint8_t character, uint8_t scanCode);
void biosSetShiftState(uint8_t state);
void biosClearKeys();

// The console bell (BEL written to the console).
void beep();

}  // namespace platform
