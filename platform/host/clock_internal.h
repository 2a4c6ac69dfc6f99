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

// Called after interrupt handlers ran: ends the waits in idle() on every thread.
void clockInterruptDelivered();
// Real clock: the steady-clock moment of a machine time, for sleeping to an absolute deadline.
std::chrono::steady_clock::time_point realTimePointAt(uint64_t micros);

}  // namespace platform
