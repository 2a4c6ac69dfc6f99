// The two 8259 interrupt controllers, master at 20h/21h and slave at A0h/A1h cascaded on IRQ 2:
// masks, requests, in-service bits, non-specific and specific end of interrupt.
#include <mutex>

#include "platform/host/machine_internal.h"

namespace platform {
namespace {

struct Controller {
    uint8_t mask = 0xFF;
    uint8_t requests = 0;
    uint8_t inService = 0;
    bool readInService = false;  // OCW3: what a read of the command port returns

    // Lowest pending, unmasked line that no line of equal or higher priority in service blocks.
    int deliverable(uint8_t extraRequests) const {
        uint8_t pending = static_cast<uint8_t>((requests | extraRequests) & ~mask);
        for (int line = 0; line < 8; ++line) {
            if (inService & (1u << line)) return -1;
            if (pending & (1u << line)) return line;
        }
        return -1;
    }

    void command(uint8_t value) {
        if (value == 0x20) {  // non-specific EOI: the highest priority line in service
            for (int line = 0; line < 8; ++line) {
                if (inService & (1u << line)) {
                    inService = static_cast<uint8_t>(inService & ~(1u << line));
                    break;
                }
            }
        } else if ((value & 0xF8) == 0x60) {  // specific EOI
            inService = static_cast<uint8_t>(inService & ~(1u << (value & 7)));
        } else if ((value & 0x18) == 0x08) {  // OCW3
            if (value & 0x02) readInService = value & 0x01;
        }
        // Initialisation words are not used by programs and are ignored.
    }
};

struct Pic final : PortHandler {
    std::mutex lock;
    Controller master, slave;

    uint8_t in(uint16_t port) override {
        std::lock_guard guard(lock);
        Controller& c = (port & 0x80) ? slave : master;
        if (port & 1) return c.mask;
        return c.readInService ? c.inService : c.requests;
    }

    void out(uint16_t port, uint8_t value) override {
        {
            std::lock_guard guard(lock);
            Controller& c = (port & 0x80) ? slave : master;
            if (port & 1) {
                c.mask = value;
            } else {
                c.command(value);
            }
        }
        // An unmask or an end of interrupt may let a waiting request through.
        deliverInterrupts();
    }
};

Pic& pic() {
    static Pic instance;
    return instance;
}

}  // namespace

PortHandler& picPorts() {
    return pic();
}

void resetPic() {
    Pic& p = pic();
    std::lock_guard guard(p.lock);
    // As the BIOS leaves them: timer, keyboard, cascade and floppy open.
    p.master = Controller{};
    p.master.mask = 0xB8;
    p.slave = Controller{};
    p.slave.mask = 0xFF;
}

void picRequest(int irq) {
    Pic& p = pic();
    std::lock_guard guard(p.lock);
    if (irq < 8) {
        p.master.requests = static_cast<uint8_t>(p.master.requests | (1u << irq));
    } else {
        p.slave.requests = static_cast<uint8_t>(p.slave.requests | (1u << (irq - 8)));
    }
}

int picAcknowledge() {
    Pic& p = pic();
    std::lock_guard guard(p.lock);
    // The slave's output is the master's line 2.
    bool slaveWants = p.slave.deliverable(0) >= 0;
    int line = p.master.deliverable(slaveWants ? 0x04 : 0x00);
    if (line < 0) return -1;
    p.master.inService = static_cast<uint8_t>(p.master.inService | (1u << line));
    p.master.requests = static_cast<uint8_t>(p.master.requests & ~(1u << line));
    if (line != 2 || !slaveWants) return line;
    int slaveLine = p.slave.deliverable(0);
    p.slave.inService = static_cast<uint8_t>(p.slave.inService | (1u << slaveLine));
    p.slave.requests = static_cast<uint8_t>(p.slave.requests & ~(1u << slaveLine));
    return slaveLine + 8;
}

void raiseIrq(int irq) {
    if (irq < 0 || irq > 15) return;
    ensureMachine();
    picRequest(irq);
    deliverInterrupts();
}

PicState picState() {
    ensureMachine();
    Pic& p = pic();
    std::lock_guard guard(p.lock);
    return {p.master.mask,     p.slave.mask,      p.master.inService,
            p.slave.inService, p.master.requests, p.slave.requests};
}

}  // namespace platform
