// The MPU-401 MIDI interface in UART mode, bridged to the host's MIDI: data port at the base,
// status and command port at base + 1, input raising the card's IRQ.
#pragma once

#include <cstdint>

namespace platform {

// Plugs the card at its resources (present) or pulls it out.
void plugMpu401(bool present);
bool mpu401Present();

}  // namespace platform
