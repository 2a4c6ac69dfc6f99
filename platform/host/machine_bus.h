// The card side of the machine: how virtual cards plug into the I/O ports and request
// interrupts. Only platform/ uses this.
#pragma once

#include <cstdint>

namespace platform {

class PortHandler {
  public:
    virtual ~PortHandler() = default;
    virtual uint8_t in(uint16_t port) = 0;
    virtual void out(uint16_t port, uint8_t value) = 0;
};

// Plugs a card at ports first..first+count-1 (later plugs cover earlier ones).
void plugPorts(uint16_t first, uint16_t count, PortHandler* card);
void unplugPorts(PortHandler* card);

// A card's interrupt request line (IRQ 0..15). Safe from any thread; the handler runs at once
// on this thread unless interrupts are disabled or the IRQ is masked or in service, in which
// case it runs when that ends. Never call it while holding a lock the main program may wait on.
void raiseIrq(int irq);

// The interrupt controllers' state, for tests and diagnostics.
struct PicState {
    uint8_t masterMask, slaveMask, masterInService, slaveInService, masterRequests, slaveRequests;
};
PicState picState();

}  // namespace platform
