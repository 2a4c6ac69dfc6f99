// Pieces of the machine shared between its files (ports, interrupt controllers, timer).
#pragma once

#include <cstdint>

#include "platform/host/machine_bus.h"

namespace platform {

// Builds the machine (controllers, timer, cards from the configuration) on first use.
void ensureMachine();

// Interrupt controllers: requests, acknowledge, end of interrupt, masks (ports 20h/21h and
// A0h/A1h are plugged by the controllers themselves).
void picRequest(int irq);
// Takes the deliverable request of highest priority and marks it in service; -1 when none.
int picAcknowledge();
void resetPic();
PortHandler& picPorts();

// Runs the handlers of deliverable interrupts on this thread, unless interrupts are disabled
// here (they then run at the enable).
void deliverInterrupts();

// Interval timer (ports 40h..43h) and the speaker gate (port 61h).
PortHandler& pitPorts();
void resetPit();
// Virtual clock: fires the timer interrupts due up to this time, in order.
void pitStepVirtual(uint64_t nowMicros);
void stopTimerThread();

// Vector number of an IRQ: 8..15 for IRQ 0..7, 70h..77h for IRQ 8..15.
inline int irqVector(int irq) {
    return irq < 8 ? irq + 8 : irq - 8 + 0x70;
}

}  // namespace platform
