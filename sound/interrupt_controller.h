// Hooking a card's IRQ: the vector and the interrupt controllers' masks, saved and restored.
#pragma once

#include <cstdint>

#include "platform/machine.h"

// Installs the handler on the IRQ's vector and unmasks the IRQ (for IRQ 8..15 also the
// cascade, bit 2 of the master). One IRQ is hooked at a time.
void hookIrq(platform::InterruptHandler handler, int16_t irq);
// Puts back the vector and the masks saved by hookIrq.
void releaseIrq();
// End of interrupt for the hooked IRQ (slave first for IRQ 8..15).
void endOfInterrupt();
