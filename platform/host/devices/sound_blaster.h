// The Sound Blaster card: DSP (reset, MIDI UART mode 35h with input interrupts), the OPL chip
// at its FM ports and at 388h, at the address and IRQ of the BLASTER variable.
#pragma once

#include <cstdint>

namespace platform {

struct BlasterSettings {
    uint16_t port = 0x220;
    int irq = 7;
    bool valid = false;  // A, I and D fields present and well formed
};
// Reads a BLASTER value ("A220 I7 D1 T3").
BlasterSettings parseBlasterValue(const char* value);

// Plugs or unplugs the card (the machine does this from its configuration).
void plugSoundBlaster(bool present);
bool soundBlasterPresent();

}  // namespace platform
