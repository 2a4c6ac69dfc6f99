// The 8253 interval timer: channel 0 raises IRQ 0 at the programmed rate (from a timer thread
// on the real clock, step by step as the virtual clock advances); channel 2 and the gate bits
// of port 61h drive the PC speaker.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/host/audio/mixer.h"
#include "platform/host/clock_internal.h"
#include "platform/host/devices/pc_speaker.h"
#include "platform/host/machine_internal.h"
#include "platform/test_doubles.h"

namespace platform {
namespace {

constexpr uint64_t kPitHz = 1193182;

struct Channel {
    uint32_t reload = 65536;
    uint8_t access = 3;     // 1 low byte, 2 high byte, 3 low then high
    bool highNext = false;  // lo/hi access: the next byte is the high one
    uint16_t partial = 0;
    uint16_t latched = 0;
    bool latchValid = false;
    bool readHighNext = false;
};

struct Pit final : PortHandler {
    std::mutex lock;
    std::condition_variable changed;
    Channel channels[3];
    uint8_t port61 = 0;

    // Channel 0 schedule: counts since the schedule's start, in PIT clocks.
    uint64_t scheduleStartMicros = 0;
    uint64_t countsFired = 0;
    bool programmed = false;  // channel 0 set by a program: from then on the timer runs
    std::thread timerThread;
    bool stopping = false;

    uint64_t dueMicros() const { return scheduleStartMicros + countsFired * 1000000 / kPitHz; }

    void restartSchedule() {
        scheduleStartMicros = clockMicros();
        countsFired = channels[0].reload;
        programmed = true;
        changed.notify_all();
        if (!timerThread.joinable()) {
            timerThread = std::thread([this] { timerLoop(); });
        }
    }

    uint16_t currentCount(int index) {
        const Channel& c = channels[index];
        uint64_t elapsed = clockMicros() * kPitHz / 1000000;
        return static_cast<uint16_t>(c.reload - elapsed % c.reload);
    }

    uint8_t in(uint16_t port) override {
        std::lock_guard guard(lock);
        if (port == 0x61) {
            // Bit 4 (refresh) toggles about every 15 microseconds; bit 5 is channel 2's output.
            uint64_t now = clockMicros();
            return static_cast<uint8_t>(
                (port61 & 0x0F) | ((now / 15) & 1 ? 0x10 : 0) |
                ((port61 & 1) && (currentCount(2) > channels[2].reload / 2) ? 0x20 : 0));
        }
        int index = port - 0x40;
        if (index < 0 || index > 2) return 0xFF;
        Channel& c = channels[index];
        uint16_t value = c.latchValid ? c.latched : currentCount(index);
        uint8_t byte;
        if (c.access == 1) {
            byte = value & 0xFF;
            c.latchValid = false;
        } else if (c.access == 2) {
            byte = value >> 8;
            c.latchValid = false;
        } else {
            byte = c.readHighNext ? value >> 8 : value & 0xFF;
            if (c.readHighNext) c.latchValid = false;
            c.readHighNext = !c.readHighNext;
        }
        return byte;
    }

    void out(uint16_t port, uint8_t value) override {
        std::unique_lock guard(lock);
        if (port == 0x61) {
            port61 = value;
            speakerChanged();
            return;
        }
        if (port == 0x43) {
            int index = value >> 6;
            if (index == 3) return;  // read-back: not used by programs
            Channel& c = channels[index];
            int access = (value >> 4) & 3;
            if (access == 0) {
                c.latched = currentCount(index);
                c.latchValid = true;
                c.readHighNext = false;
                return;
            }
            c.access = static_cast<uint8_t>(access);
            c.highNext = false;
            c.readHighNext = false;
            return;
        }
        int index = port - 0x40;
        if (index < 0 || index > 2) return;
        Channel& c = channels[index];
        bool complete = true;
        if (c.access == 1) {
            c.partial = value;
        } else if (c.access == 2) {
            c.partial = static_cast<uint16_t>(value << 8);
        } else if (!c.highNext) {
            c.partial = value;
            c.highNext = true;
            complete = false;
        } else {
            c.partial = static_cast<uint16_t>(c.partial | (value << 8));
            c.highNext = false;
        }
        if (!complete) return;
        c.reload = c.partial == 0 ? 65536 : c.partial;
        if (index == 0) restartSchedule();
        if (index == 2) speakerChanged();
    }

    void speakerChanged() {
        bool on = (port61 & 3) == 3;
        pcSpeakerSet(on, on ? static_cast<double>(kPitHz) / channels[2].reload : 0.0);
    }

    // Real clock: raise IRQ 0 at each due time. The virtual clock is served by pitStepVirtual.
    void timerLoop() {
        using namespace std::chrono;
        // The thread sleeps to each due time, and should not wait behind other work.
        becomeTimekeeper();
        std::unique_lock guard(lock);
        while (!stopping) {
            if (clockMode() != ClockMode::Real) {
                changed.wait_for(guard, milliseconds(20));
                continue;
            }
            uint64_t now = clockMicros();
            uint64_t due = dueMicros();
            if (due > now) {
                // To the due time itself (an absolute deadline, so wake-ups add no drift); a
                // reprogrammed channel or a stop wakes it earlier.
                changed.wait_until(guard, realTimePointAt(due));
                continue;
            }
            if (now - due > 100000) {
                // Far behind (the machine was stopped in a debugger): start afresh.
                scheduleStartMicros = now;
                countsFired = 0;
            }
            uint64_t ideal = dueMicros();
            countsFired += channels[0].reload;
            guard.unlock();
            clockTimerInterrupt(ideal);
            raiseIrq(0);
            guard.lock();
        }
    }
};

Pit& pit() {
    static Pit instance;
    return instance;
}

}  // namespace

PortHandler& pitPorts() {
    return pit();
}

void resetPit() {
    Pit& p = pit();
    std::lock_guard guard(p.lock);
    for (Channel& c : p.channels) c = Channel{};
    p.port61 = 0;
    p.scheduleStartMicros = clockMicros();
    p.countsFired = 65536;
    p.programmed = false;
    p.changed.notify_all();
}

void pitStepVirtual(uint64_t nowMicros) {
    Pit& p = pit();
    std::unique_lock guard(p.lock);
    // Until a program reprograms channel 0 the BIOS rate drives nothing the program sees (the
    // tick count comes from the clock), so the timer is not stepped.
    while (p.programmed && !p.stopping) {
        uint64_t due = p.dueMicros();
        if (due > nowMicros) break;
        p.countsFired += p.channels[0].reload;
        guard.unlock();
        audioRenderTo(due);
        raiseIrq(0);
        guard.lock();
    }
    guard.unlock();
    audioRenderTo(nowMicros);
}

uint64_t timerScheduleStartMicros() {
    Pit& p = pit();
    std::lock_guard guard(p.lock);
    return p.scheduleStartMicros;
}

void stopTimerThread() {
    Pit& p = pit();
    std::thread thread;
    {
        std::lock_guard guard(p.lock);
        p.stopping = true;
        p.changed.notify_all();
        thread = std::move(p.timerThread);
    }
    if (thread.joinable()) thread.join();
}

}  // namespace platform
