// The machine's interrupt controllers, timer, interrupt flag and the MPU-401 card.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/clock.h"
#include "platform/host/machine_bus.h"
#include "platform/machine.h"
#include "platform/machine_setup.h"
#include "platform/test_doubles.h"

namespace platform {
namespace machine_test {

std::atomic<int> handled{0};
std::vector<int> order;

// The end of interrupt frees the line, so a waiting request can be delivered from within this
// write.
void countAndAcknowledge() {
    ++handled;
    outPort(0x20, 0x20);
}
// Leaves its line in service until the test itself sends the end of interrupt.
void countOnly() {
    ++handled;
}
void recordThree() {
    order.push_back(3);
    outPort(0x20, 0x20);
}
void recordFour() {
    order.push_back(4);
    outPort(0x20, 0x20);
}

class MachineTest : public ::testing::Test {
  protected:
    // The default configuration has neither audio nor MIDI, and the rebuild restores masks, timer
    // and vectors, so no test inherits another's state.
    void SetUp() override {
        setClockMode(ClockMode::Virtual);
        configureMachine(MachineConfig{});
        handled = 0;
        order.clear();
    }
};

TEST_F(MachineTest, MaskedRequestWaitsForUnmaskAndInServiceLineWaitsForEndOfInterrupt) {
    setVector(0x0B, countOnly);  // IRQ 3, masked at start
    raiseIrq(3);
    EXPECT_EQ(handled, 0);
    // Clears bit 3 only, taking the mask from 0xB8 to 0xB0. The write itself delivers the waiting
    // request, so the handler has run when outPort returns.
    outPort(0x21, inPort(0x21) & ~0x08);
    EXPECT_EQ(handled, 1);
    // No end of interrupt yet: a second request waits in the controller.
    raiseIrq(3);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(picState().masterInService, 0x08);
    outPort(0x20, 0x20);
    EXPECT_EQ(handled, 2);
}

TEST_F(MachineTest, DisabledInterruptsDeferHandlersUntilEnabled) {
    setVector(0x0B, countAndAcknowledge);
    outPort(0x21, inPort(0x21) & ~0x08);
    // Disabled twice, so the first enable must not let the request through.
    disableInterrupts();
    disableInterrupts();
    raiseIrq(3);
    enableInterrupts();
    EXPECT_EQ(handled, 0) << "nested disable: still off";
    enableInterrupts();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(interruptsEnabled());
}

TEST_F(MachineTest, PendingRequestsRunInPriorityOrder) {
    setVector(0x0B, recordThree);
    setVector(0x0C, recordFour);
    outPort(0x21, inPort(0x21) & ~0x18);
    disableInterrupts();
    raiseIrq(4);
    raiseIrq(3);
    enableInterrupts();
    EXPECT_EQ(order, (std::vector<int>{3, 4}));
}

TEST_F(MachineTest, SlaveInterruptNeedsCascadeOpenAndBothEndsOfInterrupt) {
    setVector(0x72, countOnly);  // IRQ 10
    outPort(0xA1, 0xFB);
    outPort(0x21, 0xFF);
    raiseIrq(10);
    EXPECT_EQ(handled, 0) << "cascade closed";
    outPort(0x21, 0xFB);
    EXPECT_EQ(handled, 1);
    PicState state = picState();
    EXPECT_EQ(state.slaveInService, 0x04);
    EXPECT_EQ(state.masterInService, 0x04);
    outPort(0xA0, 0x20);
    outPort(0x20, 0x20);
    state = picState();
    EXPECT_EQ(state.slaveInService | state.masterInService, 0);
}

TEST_F(MachineTest, TimerFiresAtProgrammedRateOnVirtualClock) {
    FarVector bios = getVector(8);
    // Static, because a lambda without captures can reach it.
    static FarVector previous;
    previous = bios;
    setVector(8, [] {
        ++handled;
        chainInterrupt(previous);  // the BIOS handler acknowledges
    });
    // 0x36 selects channel 0 (top two bits 0) and low byte then high (bits 4 and 5 both set). 9944
    // is 0x26D8, so 0xD8 goes first and 0x26 completes the count and restarts the schedule.
    outPort(0x43, 0x36);
    outPort(0x40, 9944 & 0xFF);
    outPort(0x40, 9944 >> 8);
    advanceClock(2000000);
    // 1193182 / 9944 = 119.99 a second.
    EXPECT_NEAR(handled.load(), 240, 1);
    EXPECT_EQ(picState().masterInService, 0);
    // Back to the BIOS rate: 18.2 a second.
    outPort(0x43, 0x36);
    // A count of 0 means 65536.
    outPort(0x40, 0);
    outPort(0x40, 0);
    handled = 0;
    advanceClock(1000000);
    EXPECT_NEAR(handled.load(), 18, 1);
    setVector(8, bios);
}

// The timer thread sleeps to each interrupt's ideal time, counted from the start of the
// schedule: no interrupt comes before it, and a loop waiting in idle() sees every one.
TEST_F(MachineTest, TimerOnTheRealClockNeverFiresBeforeItsIdealTime) {
    constexpr uint64_t kDivisor = 9944;
    constexpr int kInterrupts = 30;
    static std::vector<uint64_t> arrivals;
    static FarVector previous;
    arrivals.clear();
    // Room is reserved up front and the handler stops at capacity, so its push_back never
    // reallocates.
    arrivals.reserve(kInterrupts + 8);
    previous = getVector(8);
    setVector(8, [] {
        if (arrivals.size() < arrivals.capacity()) arrivals.push_back(clockMicros());
        ++handled;
        chainInterrupt(previous);
    });
    setClockMode(ClockMode::Real);
    // Taken before the timer is programmed, so times counted from here cannot be later than the
    // schedule's own.
    const uint64_t start = clockMicros();
    outPort(0x43, 0x36);
    outPort(0x40, kDivisor & 0xFF);
    outPort(0x40, kDivisor >> 8);
    while (handled.load() < kInterrupts && clockMicros() - start < 10000000) idle();
    {
        // No handler can run between slowing the timer and putting the old vector back.
        InterruptsDisabled off;
        outPort(0x43, 0x36);
        outPort(0x40, 0);
        outPort(0x40, 0);
        setVector(8, previous);
    }
    ASSERT_GE(handled.load(), kInterrupts);
    for (int i = 0; i < kInterrupts; ++i) {
        // Counts from the start for each interrupt, so rounding does not add up: the first is due
        // 8334 microseconds after start, the third 25002.
        const uint64_t ideal = start + static_cast<uint64_t>(i + 1) * kDivisor * 1000000 / 1193182;
        EXPECT_GE(arrivals[i], ideal) << "interrupt " << i;
    }
    setClockMode(ClockMode::Virtual);
}

TEST_F(MachineTest, SpeakerSoundsChannelTwoWhileBothGateBitsAreOn) {
    // 0xB6 selects channel 2, low byte then high. The count 2712 gives 1193182 / 2712 = 439.96 Hz.
    outPort(0x43, 0xB6);
    outPort(0x42, 2712 & 0xFF);
    outPort(0x42, 2712 >> 8);
    // Bit 0 alone is not enough: the speaker sounds only when bits 0 and 1 are both set.
    outPort(0x61, 0x01);
    EXPECT_FALSE(pcSpeakerState().on);
    outPort(0x61, 0x03);
    EXPECT_TRUE(pcSpeakerState().on);
    EXPECT_NEAR(pcSpeakerState().hertz, 440.0, 0.1);
    outPort(0x61, 0x00);
    EXPECT_FALSE(pcSpeakerState().on);
}

TEST_F(MachineTest, EmptyPortsFloatHigh) {
    // Without a MIDI connection the MPU-401 is not plugged, so no card claims its usual ports.
    EXPECT_EQ(inPort(0x330), 0xFF);
    EXPECT_EQ(inPort(0x331), 0xFF);
}

class Mpu401CardTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        MachineConfig config;
        config.midi = "loop";
        configureMachine(config);
        // Must follow configureMachine(), which puts the card back at 0x330 and IRQ 2.
        setMpu401Resources(0x300, 5);
    }

    // Sends a command and returns the card's reply, or -1 when bit 7 of the status is set, meaning
    // no byte is waiting.
    int command(uint8_t value) {
        outPort(0x301, value);
        return (inPort(0x301) & 0x80) == 0 ? inPort(0x300) : -1;
    }
};

TEST_F(Mpu401CardTest, AcknowledgesResetAndUartAndSendsCompleteMessages) {
    EXPECT_EQ(inPort(0x301) & 0xC0, 0x80) << "ready, nothing to read";
    EXPECT_EQ(command(0xFF), 0xFE);
    EXPECT_EQ(command(0x3F), 0xFE);
    EXPECT_EQ(command(0x3F), -1) << "UART mode: no acknowledge";
    // Discards what was sent so far, so that only the bytes below are counted.
    takeLoopOutput();
    // 0x3E 0x00 comes without a status byte and takes over 0x90. 0xC1 needs one data byte, so that
    // message is complete only with the 0x05 written after the loop.
    for (uint8_t byte : {0x90, 0x3C, 0x40, 0x3E, 0x00, 0xC1}) outPort(0x300, byte);
    outPort(0x300, 0x05);
    std::vector<SentMidi> sent = takeLoopOutput();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x90, 0x3C, 0x40}));
    EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0x90, 0x3E, 0x00})) << "running status";
    EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0xC1, 0x05}));
}

TEST_F(Mpu401CardTest, HostInputInUartModeRaisesItsIrqForEveryByte) {
    static std::vector<int> received;
    received.clear();
    // IRQ 5 arrives at vector 0x0D. Each run reads one byte and ends the interrupt, so three bytes
    // need three interrupts.
    setVector(0x0D, [] {
        received.push_back(inPort(0x300));
        outPort(0x20, 0x20);
    });
    outPort(0x21, inPort(0x21) & ~0x20);
    loopInput({0x90});
    EXPECT_TRUE(received.empty()) << "not in UART mode yet";
    command(0x3F);
    loopInput({0x90, 0x40, 0x7F});
    EXPECT_EQ(received, (std::vector<int>{0x90, 0x40, 0x7F}));
}

}  // namespace machine_test
}  // namespace platform
