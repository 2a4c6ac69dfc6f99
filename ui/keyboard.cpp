/*
 * Reads the BIOS keyboard without waiting: with no key there, pollKey gives a default KeyResult,
 * which waitEvent tells from a key by its zero code.
 */
#include "platform/bios.h"
#include "ui/input.h"

KeyResult pollKey() {
    if (!platform::biosKeyAvailable()) return KeyResult{};
    platform::BiosKey key = platform::biosReadKey();
    if (key.character != 0) return KeyResult{key.character, kKeyCharacter};  // 1..255
    // Without a character, the scan code identifies the key.
    return KeyResult{key.scanCode, kKeyExtended};
}

void flushKeys() {
    discardKeys();
}

bool discardKeys() {
    bool dropped = false;
    while (platform::biosKeyAvailable()) {
        platform::biosReadKey();
        dropped = true;
    }
    return dropped;
}

uint8_t shiftState() {
    return platform::biosShiftState();
}
