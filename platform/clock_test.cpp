#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/host/clock_internal.h"

namespace platform {
namespace clock_test {

TEST(Clock, VirtualTimeMovesOnlyWhenAdvanced) {
    setClockMode(ClockMode::Virtual);
    uint64_t start = clockMicros();
    EXPECT_EQ(clockMicros(), start);
    idle();
    EXPECT_EQ(clockMicros(), start + 1000);
    delayMs(250);
    EXPECT_EQ(clockMicros(), start + 251000);
    advanceClock(5);
    EXPECT_EQ(clockMicros(), start + 251005);
}

TEST(Clock, TicksRunAt18Point2HertzAndWrapAtMidnight) {
    setClockMode(ClockMode::Virtual);
    // Virtual time starts at midnight.
    EXPECT_EQ(ticksAt(0), 0u);
    EXPECT_EQ(ticksAt(54'924), 0u);  // one tick is 54.9254 ms
    EXPECT_EQ(ticksAt(54'926), 1u);
    EXPECT_EQ(ticksAt(1'000'000), 18u);
    EXPECT_EQ(ticksAt(3600ull * 1'000'000), 65543u);
    const uint64_t day = 86400ull * 1'000'000;
    EXPECT_EQ(ticksAt(day - 1'000'000), 1573021u);
    // The count rolls over at 1573040, at midnight.
    EXPECT_EQ(ticksAt(day + 1'000'000), 18u);
}

TEST(Clock, EveryTickLastsTheSame) {
    setClockMode(ClockMode::Virtual);
    // Ten seconds in 100 us steps: each tick starts 54.9254 ms after the one before, across
    // whole seconds too.
    uint64_t lastStart = 0;
    uint32_t last = ticksAt(0);
    for (uint64_t micros = 100; micros <= 10'000'000; micros += 100) {
        uint32_t now = ticksAt(micros);
        if (now == last) continue;
        EXPECT_EQ(now, last + 1) << "at " << micros;
        if (lastStart > 0) {
            EXPECT_NEAR(double(micros - lastStart), 54'925.4, 100.0) << micros;
        }
        lastStart = micros;
        last = now;
    }
    EXPECT_EQ(last, 182u);
    // Half a year on, still 18.2 a second.
    const uint64_t later = 200ull * 86400 * 1'000'000;
    uint32_t second = (ticksAt(later + 1'000'000) + 1573040 - ticksAt(later)) % 1573040;
    EXPECT_TRUE(second == 18 || second == 19) << second;
}

TEST(Clock, CalendarFollowsTheVirtualClock) {
    setClockMode(ClockMode::Virtual);
    int64_t before = clockCalendarSeconds(nullptr);
    advanceClock(3'000'000);
    EXPECT_GE(clockCalendarSeconds(nullptr), before + 3);
    EXPECT_LE(clockCalendarSeconds(nullptr), before + 4);
    // Its seconds turn on whole seconds of the virtual clock, whatever the host's time was.
    uint32_t microsOfSecond = 1;
    clockCalendarSeconds(&microsOfSecond);
    EXPECT_EQ(microsOfSecond, clockMicros() % 1'000'000);
}

TEST(Clock, SwitchingModesKeepsTimeMonotonic) {
    setClockMode(ClockMode::Virtual);
    advanceClock(10'000'000);
    uint64_t virtualNow = clockMicros();
    setClockMode(ClockMode::Real);
    EXPECT_GE(clockMicros(), virtualNow);
    setClockMode(ClockMode::Virtual);
    EXPECT_GE(clockMicros(), virtualNow);
}

}  // namespace clock_test
}  // namespace platform
