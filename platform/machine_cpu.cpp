// The interrupt flag as one machine-wide lock, the vector table and interrupt delivery.
#include <array>
#include <mutex>

#include "platform/host/audio/mixer.h"
#include "platform/host/clock_internal.h"
#include "platform/host/machine_internal.h"
#include "platform/machine.h"

namespace platform {
namespace {

std::mutex& cpuLock() {
    static std::mutex lock;
    return lock;
}

// How deeply the calling thread has disabled interrupts (handlers run at depth 1 or more).
thread_local int disableDepth = 0;
// Whether the handler now running said its interrupt needs no waiting loop to look again.
thread_local bool quietInterrupt = false;

struct VectorTable {
    std::mutex lock;
    std::array<FarVector, 256> vectors{};
};

VectorTable& vectorTable() {
    static VectorTable table;
    return table;
}

}  // namespace

// What the program writes to the sound hardware with interrupts disabled is one moment of
// machine time: on the machine a few port writes take no time worth hearing.
void disableInterrupts() {
    ensureMachine();
    if (disableDepth++ == 0) {
        cpuLock().lock();
        holdMixerMoment();
    }
}

void enableInterrupts() {
    if (disableDepth == 0) return;
    if (--disableDepth == 0) {
        releaseMixerMoment();
        cpuLock().unlock();
        deliverInterrupts();
    }
}

bool interruptsEnabled() {
    return disableDepth == 0;
}

void deliverInterrupts() {
    bool delivered = false;
    while (disableDepth == 0) {
        cpuLock().lock();
        disableDepth = 1;
        int irq = picAcknowledge();
        if (irq >= 0) {
            FarVector vector = getVector(irqVector(irq));
            quietInterrupt = false;
            if (vector.handler) vector.handler();
            delivered = delivered || !quietInterrupt;
        }
        disableDepth = 0;
        cpuLock().unlock();
        if (irq < 0) break;
    }
    // What the handlers changed is there to see: loops waiting in idle() look again.
    if (delivered) clockWake();
}

FarVector getVector(int number) {
    ensureMachine();
    VectorTable& table = vectorTable();
    std::lock_guard guard(table.lock);
    return table.vectors[number & 0xFF];
}

void setVector(int number, const FarVector& vector) {
    ensureMachine();
    VectorTable& table = vectorTable();
    std::lock_guard guard(table.lock);
    table.vectors[number & 0xFF] = vector;
}

void setVector(int number, InterruptHandler handler) {
    FarVector vector;
    vector.handler = handler;
    setVector(number, vector);
}

void chainInterrupt(const FarVector& vector) {
    disableInterrupts();
    if (vector.handler) vector.handler();
    enableInterrupts();
}

void interruptIsQuiet() {
    quietInterrupt = true;
}

void callInterrupt(int number, Registers& regs) {
    FarVector vector = getVector(number);
    if (vector.service) vector.service(regs);
}

void farCall(const FarVector& entry, Registers& regs) {
    if (entry.service) entry.service(regs);
}

}  // namespace platform
