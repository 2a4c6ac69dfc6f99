// Machine time. The machine runs on the real clock or on a virtual clock that only moves when
// a test, a script or an offline render advances it, so that timing is testable without sleep.
#pragma once

#include <cstdint>

namespace platform {

enum class ClockMode { Real, Virtual };

// The clock setting (KORVA_CLOCK, machine_settings.h) chooses the mode at first use (real by
// default); tests may switch it.
void setClockMode(ClockMode mode);
ClockMode clockMode();

// Microseconds since the machine started.
uint64_t clockMicros();
// Virtual clock only: moves time forward (does nothing on the real clock).
void advanceClock(uint64_t micros);
// The machine's timer and audio follow the virtual clock through this hook: it is called after
// every advance, in the advancing thread, with the new time. One hook (the machine's).
void setClockAdvanceHook(void (*hook)(uint64_t nowMicros));

// The machine time of an event the program makes now (a MIDI message, a synthesiser change).
// On the real clock it is counted from the timer's schedule: inside the timer's handler, the
// interrupt's ideal time; on a thread the interrupt woke from idle(), its ideal time plus the
// processor time the thread has taken since; so the host's delays in waking or running a thread do
// not reach the sound. For an interrupt that came while the thread was busy, the real time since it
// was raised; never later than now. Woken by anything else, or on the virtual clock, it is
// clockMicros().
uint64_t eventMicros();

// For a loop that answers late what a timer interrupt made due: the events this thread makes
// from now on count from this machine time (the interrupt's, which its handler took with
// eventMicros()) plus the processor time the thread takes from its first event on, so that the
// first is at that time itself. Real clock only; a time after the present counts as the present.
void eventTimeFrom(uint64_t micros);

// BIOS time-of-day ticks (about 18.2 a second, 1573040 a day), as interrupt 1Ah function 0.
uint32_t biosTicks();
// Waits a number of milliseconds (the virtual clock just advances), pumping events meanwhile.
void delayMs(unsigned ms);
// Called by polling loops that found nothing to do: on the real clock it sleeps until the next
// interrupt is delivered (the timer's, a card's), MIDI input arrives or the input script's next
// step is due or, on the main thread, the window has an event, at most 50 ms (10 ms while a
// window's events can only be polled), and returns at once when an interrupt came since this
// thread's last idle(); on the virtual clock it advances time by one millisecond. Either way it
// pumps events afterwards.
void idle();

}  // namespace platform
