/*
 * Takes over one interrupt line and gives it back, using a single static record that carries the
 * old vector and masks from the hook to the release. The line number in that record also tells
 * endOfInterrupt which controllers to acknowledge, so it is stored before interrupts are enabled
 * again.
 */
#include "sound/interrupt_controller.h"

namespace {

struct HookedIrq {
    bool hooked = false;
    int16_t irq = 0;
    platform::FarVector oldVector;
    uint8_t oldMasterMask = 0;
    uint8_t oldSlaveMask = 0;
};

HookedIrq saved;

// The two controllers' lines have separate vector ranges: IRQ 2 gives 0x0A, IRQ 10 gives 0x72.
int vectorOf(int16_t irq) {
    return irq < 8 ? irq + 8 : irq + 0x68;
}

}  // namespace

void hookIrq(platform::InterruptHandler handler, int16_t irq) {
    platform::disableInterrupts();
    saved.irq = irq;
    saved.oldVector = platform::getVector(vectorOf(irq));
    platform::setVector(vectorOf(irq), handler);
    if (irq < 8) {
        saved.oldMasterMask = platform::inPort(0x21);
        platform::outPort(0x21, static_cast<uint8_t>(saved.oldMasterMask & ~(1u << irq)));
    } else {
        saved.oldSlaveMask = platform::inPort(0xA1);
        platform::outPort(0xA1, static_cast<uint8_t>(saved.oldSlaveMask & ~(1u << (irq - 8))));
        saved.oldMasterMask = platform::inPort(0x21);
        platform::outPort(0x21, static_cast<uint8_t>(saved.oldMasterMask & ~0x04u));
    }
    saved.hooked = true;
    platform::enableInterrupts();
}

void releaseIrq() {
    // Without a hook there are no saved values to write back, so a second release does nothing.
    if (!saved.hooked) return;
    platform::disableInterrupts();
    platform::setVector(vectorOf(saved.irq), saved.oldVector);
    if (saved.irq >= 8) platform::outPort(0xA1, saved.oldSlaveMask);
    platform::outPort(0x21, saved.oldMasterMask);
    saved.hooked = false;
    platform::enableInterrupts();
}

void endOfInterrupt() {
    if (saved.irq >= 8) platform::outPort(0xA0, 0x20);
    platform::outPort(0x20, 0x20);
}
