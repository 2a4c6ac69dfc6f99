// The PC's side of the sound and timer hardware: I/O ports, interrupt vectors, the two interrupt
// controllers, the programmable interval timer and the interrupt flag, as the program's drivers
// reach them on a DOS machine. Behind the ports sit the virtual cards of platform/host/devices/.
//
// Interrupts: hardware interrupts (the timer, a card's IRQ) run their installed handler on the
// thread that raised them (the timer thread, a MIDI input thread, or the thread that advances
// the virtual clock). "Interrupts disabled" is one machine-wide lock: while any thread holds it,
// no handler runs; handlers themselves run with it held. Disabling nests per thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Port I/O. A port with no card behind it reads 0xFF and ignores writes.
uint8_t inPort(uint16_t port);
void outPort(uint16_t port, uint8_t value);

// Interrupt flag (cli / sti). Nested calls count: interrupts come back on at the outermost
// enable. Interrupts that arrived meanwhile are delivered then.
void disableInterrupts();
void enableInterrupts();
bool interruptsEnabled();  // for the calling thread

// Interrupts disabled for the life of the object (a block that handlers must not split).
class InterruptsDisabled {
  public:
    InterruptsDisabled() { disableInterrupts(); }
    ~InterruptsDisabled() { enableInterrupts(); }
    InterruptsDisabled(const InterruptsDisabled&) = delete;
    InterruptsDisabled& operator=(const InterruptsDisabled&) = delete;
};

// Registers passed to software interrupts and far calls into resident drivers.
using FarCallback = int (*)(int status, int byte);
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
    void* esSi = nullptr;               // ES:SI when it points at data
    const void* esDi = nullptr;         // ES:DI when it points at data
    FarCallback esDiRoutine = nullptr;  // ES:DI when it points at a far routine
};

using InterruptHandler = void (*)();          // a hardware interrupt handler
using ServiceRoutine = void (*)(Registers&);  // a software interrupt service or far entry point

// An interrupt vector: a far pointer to a handler or service routine, and the bytes of the
// segment it points into (resident drivers are found by a signature there).
struct FarVector {
    InterruptHandler handler = nullptr;
    ServiceRoutine service = nullptr;
    const uint8_t* segment = nullptr;
    std::size_t segmentSize = 0;

    bool isNull() const { return handler == nullptr && service == nullptr; }
};

FarVector getVector(int number);
void setVector(int number, const FarVector& vector);
void setVector(int number, InterruptHandler handler);

// Calls a previous handler as an interrupt would (for handlers that pass interrupts on).
void chainInterrupt(const FarVector& vector);
// Called by a handler whose interrupt leaves nothing new for the program's waiting loops (most
// of the playback timer's 120 a second): a loop asleep in idle() sleeps on through it instead
// of waking only to find nothing to do.
void interruptIsQuiet();
// int n: calls the vector's service routine with the registers; a null vector does nothing.
void callInterrupt(int number, Registers& regs);
// call far: calls a resident driver's entry point with the registers.
void farCall(const FarVector& entry, Registers& regs);

// Where the MPU-401 card is plugged (its jumpers): base port and IRQ. Default 330h, IRQ 2.
void setMpu401Resources(uint16_t port, int irq);

}  // namespace platform
