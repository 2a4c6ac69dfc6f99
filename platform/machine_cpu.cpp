// The interrupt flag as one machine-wide lock, the vector table and interrupt delivery.
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

namespace platform {
namespace {

std::mutex& cpuLock() {
    static std::mutex lock;
    return lock;
}

// How deeply the calling thread has disabled interrupts (handlers run at depth 1 or more).
thread_local int disableDepth = 0;

struct VectorTable {
    std::mutex lock;
    std::array<FarVector, 256> vectors{};
};

VectorTable& vectorTable() {
    static VectorTable table;
    return table;
}

// Wakes a halted main program whenever a hardware interrupt has been handled.
struct HaltSignal {
    std::mutex lock;
    std::condition_variable handled;
    uint64_t count = 0;
};

HaltSignal& haltSignal() {
    static HaltSignal signal;
    return signal;
}

void interruptHandled() {
    HaltSignal& signal = haltSignal();
    {
        std::lock_guard guard(signal.lock);
        ++signal.count;
    }
    signal.handled.notify_all();
}

}  // namespace

void halt() {
    if (clockMode() == ClockMode::Virtual) {
        idle();
        return;
    }
    // Sleep while the next timer interrupt is far off; close to it, stay awake so that the
    // program runs as soon as the handler has (a woken thread can start milliseconds late).
    constexpr uint64_t kAwakeMicros = 3000;
    HaltSignal& signal = haltSignal();
    std::unique_lock guard(signal.lock);
    const uint64_t seen = signal.count;
    const uint64_t now = clockMicros();
    const uint64_t due = nextTimerDueMicros();
    if (due == UINT64_MAX || due > now + kAwakeMicros) {
        const uint64_t sleep =
            due == UINT64_MAX ? 1000 : std::min<uint64_t>(1000, due - now - kAwakeMicros);
        signal.handled.wait_for(guard, std::chrono::microseconds(sleep),
                                [&] { return signal.count != seen; });
    } else {
        while (signal.count == seen && clockMicros() < now + kAwakeMicros) {
            guard.unlock();
            std::this_thread::yield();
            guard.lock();
        }
    }
}

void disableInterrupts() {
    ensureMachine();
    if (disableDepth++ == 0) cpuLock().lock();
}

void enableInterrupts() {
    if (disableDepth == 0) return;
    if (--disableDepth == 0) {
        cpuLock().unlock();
        deliverInterrupts();
    }
}

bool interruptsEnabled() {
    return disableDepth == 0;
}

void deliverInterrupts() {
    while (disableDepth == 0) {
        cpuLock().lock();
        disableDepth = 1;
        int irq = picAcknowledge();
        if (irq >= 0) {
            FarVector vector = getVector(irqVector(irq));
            if (vector.handler) vector.handler();
        }
        disableDepth = 0;
        cpuLock().unlock();
        if (irq < 0) break;
        interruptHandled();
    }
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

void callInterrupt(int number, Registers& regs) {
    FarVector vector = getVector(number);
    if (vector.service) vector.service(regs);
}

void farCall(const FarVector& entry, Registers& regs) {
    if (entry.service) entry.service(regs);
}

}  // namespace platform
