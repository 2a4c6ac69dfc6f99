// Machine time: the real steady clock or a virtual clock moved by idle(), delayMs() and tests.
#include "platform/clock.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/host/clock_internal.h"
#include "platform/machine_settings.h"

namespace platform {
namespace {

constexpr uint64_t kPitHz = 1193180;
constexpr uint64_t kTicksPerDay = 1573040;
constexpr uint64_t kMicrosPerSecond = 1000000;

using Steady = std::chrono::steady_clock;

struct ClockState {
    std::atomic<int> mode{-1};  // -1 until first use
    std::atomic<uint64_t> virtualMicros{0};
    Steady::time_point realStart = Steady::now();
    std::atomic<uint64_t> realOffset{0};  // keeps time monotonic across mode switches
    uint64_t startTicks = 0;              // time of day at start, real clock only
    int64_t startCalendar = 0;            // wall-clock seconds at start
    uint32_t startMicrosOfSecond = 0;
    std::once_flag startOnce;
};

ClockState& state() {
    static ClockState s;
    return s;
}

const std::thread::id kMainThread = std::this_thread::get_id();

std::atomic<void (*)()> eventPump{nullptr};

void runEventPump() {
    if (auto pump = eventPump.load(std::memory_order_acquire)) pump();
}

void takeStartTime(ClockState& s) {
    std::call_once(s.startOnce, [&s] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        s.startCalendar = now.tv_sec;
        s.startMicrosOfSecond = static_cast<uint32_t>(now.tv_nsec / 1000);
        tm local{};
        time_t seconds = now.tv_sec;
        localtime_r(&seconds, &local);
        uint64_t secondsToday = local.tm_hour * 3600u + local.tm_min * 60u + local.tm_sec;
        uint64_t microsToday = secondsToday * kMicrosPerSecond + s.startMicrosOfSecond;
        s.startTicks = microsToday * kPitHz / 65536 / kMicrosPerSecond;
    });
}

ClockMode currentMode() {
    ClockState& s = state();
    int mode = s.mode.load(std::memory_order_acquire);
    if (mode >= 0) return static_cast<ClockMode>(mode);
    takeStartTime(s);
    int chosen = machineSettings().clock == "virtual" ? static_cast<int>(ClockMode::Virtual)
                                                      : static_cast<int>(ClockMode::Real);
    int expected = -1;
    s.mode.compare_exchange_strong(expected, chosen, std::memory_order_acq_rel);
    return static_cast<ClockMode>(s.mode.load(std::memory_order_acquire));
}

uint64_t realMicros(ClockState& s) {
    auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - s.realStart);
    return static_cast<uint64_t>(elapsed.count());
}

}  // namespace

void setClockMode(ClockMode mode) {
    ClockState& s = state();
    takeStartTime(s);
    uint64_t now = clockMicros();
    if (mode == ClockMode::Virtual) {
        s.virtualMicros.store(now, std::memory_order_release);
    } else {
        s.realStart = Steady::now();
        s.realOffset.store(now, std::memory_order_release);
    }
    s.mode.store(static_cast<int>(mode), std::memory_order_release);
}

ClockMode clockMode() {
    return currentMode();
}

uint64_t clockMicros() {
    ClockState& s = state();
    if (currentMode() == ClockMode::Virtual) return s.virtualMicros.load(std::memory_order_acquire);
    return s.realOffset.load(std::memory_order_acquire) + realMicros(s);
}

static std::atomic<void (*)(uint64_t)> advanceHook{nullptr};

namespace {

// Interrupts delivered so far, for the real clock's idle(): a wait ends at the next one.
struct InterruptWake {
    std::mutex lock;
    std::condition_variable delivered;
    uint64_t count = 0;
    // The latest timer interrupt: when it was due and when it was raised.
    uint64_t timerCount = 0;
    uint64_t timerIdeal = 0;
    uint64_t timerRaised = 0;
    // The main thread sleeps in the window's wait, which clockWake ends with the window's wake.
    WindowWait window;
    bool inWindowWait = false;
};

// Where this thread's event times are counted from: an interrupt's ideal time, and what stands
// for it. For a thread answering the interrupt at once (its handler, or a thread it woke), the
// time since is the processor time the thread has taken since, so that neither its wake-up nor
// its being preempted by other work of the host counts; for one that was busy when the
// interrupt came, it is the real time since the interrupt was raised.
// How the time since the anchor's interrupt counts.
enum class Since {
    Nothing,        // the timer's handler: its events are at the ideal time itself
    ProcessorTime,  // a thread answering at once
    RealTime,       // a thread that was busy when the interrupt came
};

struct EventAnchor {
    bool set = false;
    uint64_t ideal = 0;
    Since since = Since::Nothing;
    uint64_t raised = 0;          // RealTime: when the interrupt was raised
    uint64_t processorNanos = 0;  // ProcessorTime: the thread's processor time at the anchor
    // A loop answering an interrupt late: the processor time counts from its first event, so
    // that what the loop and the machine do before it (looking at counters, taking the time)
    // does not move the first note.
    bool fromFirstEvent = false;
};

uint64_t threadProcessorNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}
thread_local EventAnchor eventAnchor;
thread_local uint64_t seenTimerCount = 0;

InterruptWake& interruptWake() {
    static InterruptWake wake;
    return wake;
}

// The count the calling thread last saw in idle(): an interrupt that came while it was busy
// ends its next wait at once.
thread_local uint64_t seenInterrupts = 0;

// The longest idle() sleeps when nothing wakes it: long when the only inputs are ones that wake
// it (interrupts, MIDI input, the script's deadlines), short while a window's events are polled.
constexpr uint64_t kIdleLimitMicros = 50000;
std::atomic<uint64_t> idleLimitMicros{kIdleLimitMicros};
// The earliest moment a waiting loop must look again (the input script's next step).
std::atomic<uint64_t> wakeDeadline{UINT64_MAX};

void waitForInterrupt(std::chrono::microseconds atMost) {
    InterruptWake& w = interruptWake();
    std::unique_lock guard(w.lock);
    if (atMost.count() > 0 && w.count == seenInterrupts && w.window.wait != nullptr &&
        std::this_thread::get_id() == kMainThread) {
        // The window's events wake this wait as well as the interrupts do.
        void (*wait)(int) = w.window.wait;
        w.inWindowWait = true;
        guard.unlock();
        wait(static_cast<int>((atMost.count() + 999) / 1000));
        guard.lock();
        w.inWindowWait = false;
    } else if (atMost.count() > 0) {
        w.delivered.wait_for(guard, atMost, [&w] { return w.count != seenInterrupts; });
    }
    seenInterrupts = w.count;
}

// At the end of idle(), entered at idleFrom: a timer interrupt raised since then (in the wait
// or in the pump after it) is what the thread now answers, as if it had woken at once, so what
// it does counts from the interrupt's ideal time and from now. One raised while the program was
// busy before counts from when it was raised. Without a new one, events are at the real time.
void anchorEventTimes(uint64_t idleFrom) {
    InterruptWake& w = interruptWake();
    std::lock_guard guard(w.lock);
    if (w.timerCount == seenTimerCount) {
        eventAnchor.set = false;
        return;
    }
    seenTimerCount = w.timerCount;
    if (w.timerRaised >= idleFrom) {
        eventAnchor = {true, w.timerIdeal, Since::ProcessorTime, 0, threadProcessorNanos()};
    } else {
        eventAnchor = {true, w.timerIdeal, Since::RealTime, w.timerRaised, 0};
    }
}

}  // namespace

void clockWakeBy(uint64_t micros) {
    uint64_t current = wakeDeadline.load(std::memory_order_relaxed);
    while (micros < current &&
           !wakeDeadline.compare_exchange_weak(current, micros, std::memory_order_relaxed)) {
    }
}

void setClockIdleLimit(uint64_t micros) {
    idleLimitMicros.store(micros ? micros : kIdleLimitMicros, std::memory_order_relaxed);
}

void clockTimerInterrupt(uint64_t idealMicros) {
    InterruptWake& w = interruptWake();
    const uint64_t raised = clockMicros();
    {
        std::lock_guard guard(w.lock);
        ++w.timerCount;
        w.timerIdeal = idealMicros;
        w.timerRaised = raised;
        seenTimerCount = w.timerCount;
    }
    // Everything the handler makes happens at the interrupt's ideal time itself.
    eventAnchor = {true, idealMicros, Since::Nothing, 0, 0};
}

void eventTimeFrom(uint64_t micros) {
    if (currentMode() == ClockMode::Virtual) return;
    uint64_t now = clockMicros();
    eventAnchor = {true, std::min(micros, now), Since::ProcessorTime, 0, 0, true};
}

uint64_t eventMicros() {
    uint64_t now = clockMicros();
    if (currentMode() == ClockMode::Virtual || !eventAnchor.set) return now;
    EventAnchor& a = eventAnchor;
    uint64_t since = 0;
    if (a.since == Since::ProcessorTime && a.fromFirstEvent) {
        a.processorNanos = threadProcessorNanos();
        a.fromFirstEvent = false;
    } else if (a.since == Since::ProcessorTime) {
        since = (threadProcessorNanos() - a.processorNanos) / 1000;
    } else if (a.since == Since::RealTime) {
        since = now > a.raised ? now - a.raised : 0;
    }
    return std::min(a.ideal + since, now);
}

void clockWake() {
    InterruptWake& w = interruptWake();
    void (*wakeWindow)() = nullptr;
    {
        std::lock_guard guard(w.lock);
        ++w.count;
        if (w.inWindowWait) wakeWindow = w.window.wake;
    }
    w.delivered.notify_all();
    if (wakeWindow != nullptr) wakeWindow();
}

void setClockWindowWait(const WindowWait& hooks) {
    InterruptWake& w = interruptWake();
    std::lock_guard guard(w.lock);
    w.window = hooks;
}

void becomeTimekeeper() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

Steady::time_point realTimePointAt(uint64_t micros) {
    ClockState& s = state();
    uint64_t offset = s.realOffset.load(std::memory_order_acquire);
    uint64_t since = micros > offset ? micros - offset : 0;
    return s.realStart + std::chrono::microseconds(since);
}

void setClockEventPump(void (*pump)()) {
    eventPump.store(pump, std::memory_order_release);
}

void setClockAdvanceHook(void (*hook)(uint64_t nowMicros)) {
    advanceHook.store(hook, std::memory_order_release);
}

void advanceClock(uint64_t micros) {
    if (currentMode() != ClockMode::Virtual) return;
    uint64_t now = state().virtualMicros.fetch_add(micros, std::memory_order_acq_rel) + micros;
    if (auto hook = advanceHook.load(std::memory_order_acquire)) hook(now);
}

uint32_t ticksAt(uint64_t micros) {
    ClockState& s = state();
    // One division of the whole time, so that every tick lasts 65536 PIT periods; in 128 bits,
    // because micros * kPitHz passes 64 bits after half a year of machine time.
    auto elapsedTicks = static_cast<uint64_t>(static_cast<unsigned __int128>(micros) * kPitHz /
                                              (65536 * kMicrosPerSecond));
    uint64_t start = currentMode() == ClockMode::Real ? s.startTicks : 0;
    return static_cast<uint32_t>((start + elapsedTicks) % kTicksPerDay);
}

uint32_t biosTicks() {
    // Busy-wait loops on the tick count must still see keys and the window, so the main
    // thread pumps here too, at most once per millisecond of machine time.
    static uint64_t lastPump = 0;
    if (std::this_thread::get_id() == kMainThread) {
        uint64_t now = clockMicros();
        if (now - lastPump >= 1000) {
            lastPump = now;
            runEventPump();
        }
    }
    return ticksAt(clockMicros());
}

void delayMs(unsigned ms) {
    if (currentMode() == ClockMode::Virtual) {
        for (unsigned i = 0; i < ms; ++i) {
            advanceClock(1000);
            runEventPump();
        }
        return;
    }
    uint64_t end = clockMicros() + static_cast<uint64_t>(ms) * 1000;
    for (;;) {
        runEventPump();
        uint64_t now = clockMicros();
        if (now >= end) break;
        uint64_t left = end - now;
        std::this_thread::sleep_for(std::chrono::microseconds(left < 1000 ? left : 1000));
    }
}

void idle() {
    bool real = false;
    uint64_t idleFrom = 0;
    if (currentMode() == ClockMode::Virtual) {
        advanceClock(1000);
    } else {
        real = true;
        idleFrom = clockMicros();
        uint64_t limit = idleLimitMicros.load(std::memory_order_relaxed);
        uint64_t deadline = wakeDeadline.exchange(UINT64_MAX, std::memory_order_relaxed);
        if (deadline != UINT64_MAX)
            limit = deadline > idleFrom ? std::min(limit, deadline - idleFrom) : 0;
        waitForInterrupt(std::chrono::microseconds(limit));
    }
    runEventPump();
    if (real) anchorEventTimes(idleFrom);
}

int64_t clockCalendarSeconds(uint32_t* microsOfSecond) {
    ClockState& s = state();
    takeStartTime(s);
    if (currentMode() == ClockMode::Real) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (microsOfSecond) *microsOfSecond = static_cast<uint32_t>(now.tv_nsec / 1000);
        return now.tv_sec;
    }
    // The virtual clock's calendar starts at the whole second of the host time of the machine's
    // start and moves with the virtual clock, so that waits for calendar seconds finish in
    // virtual time, at the same moment of every run.
    uint64_t micros = clockMicros();
    if (microsOfSecond) *microsOfSecond = static_cast<uint32_t>(micros % kMicrosPerSecond);
    return s.startCalendar + static_cast<int64_t>(micros / kMicrosPerSecond);
}

}  // namespace platform
