// Clock services for the rest of the machine layer.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// BIOS tick count at a given machine time, without pumping events.
uint32_t ticksAt(uint64_t micros);
// Wall-clock seconds since 1970 (real clock: the host's; virtual clock: the host's time at
// start plus virtual time), with the microseconds of the current second.
int64_t clockCalendarSeconds(uint32_t* microsOfSecond);

// The event pump that the clock's waits (biosTicks, delayMs, idle) call on the main thread. The
// clock needs no window: the event pump installs itself here when it is part of the program;
// without it the waits only let time pass.
void setClockEventPump(void (*pump)());

// The timer thread, before it raises IRQ 0 on the real clock: the interrupt's ideal time, from
// which event times are counted (eventMicros in clock.h).
void clockTimerInterrupt(uint64_t idealMicros);
// Ends the waits in idle() on every thread: after interrupt handlers ran, or for MIDI input that
// raised none.
void clockWake();
// The next idle() on the real clock returns by this machine time at the latest (the input
// script's next step). Taken by the next wait only.
void clockWakeBy(uint64_t micros);
// The longest idle() sleeps on the real clock with nothing to wake it (0: the default, 50 ms);
// a window whose events are polled sets a short one.
void setClockIdleLimit(uint64_t micros);
// A shown window that can sleep until its own next event: idle() on the main thread waits there
// (at most ms milliseconds), and clockWake() from another thread calls wake to end that wait,
// so that keys, the mouse and the window wake the waiting loops as interrupts do, without
// polling. Null hooks: the plain wait again.
struct WindowWait {
    void (*wait)(int ms) = nullptr;
    void (*wake)() = nullptr;
};
void setClockWindowWait(const WindowWait& hooks);
// Called by a thread that keeps the machine's time (the timer, the MIDI delivery) on itself:
// its sleeps end on time instead of within the kernel's default slack, and where the system
// allows it, it runs ahead of other work at a real-time priority, as the hardware would.
void becomeTimekeeper();
// Real clock: the steady-clock moment of a machine time, for sleeping to an absolute deadline.
std::chrono::steady_clock::time_point realTimePointAt(uint64_t micros);

}  // namespace platform
