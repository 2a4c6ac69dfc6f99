// Timed changes: the mixer applies a source's change at its sample, event times come from the
// timer's schedule, the loopback delivers each message at its due time and a stop drops the
// notes still waiting, and the output latency setting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/host/audio/mixer.h"
#include "platform/host/midi_host/midi_host.h"
#include "platform/machine.h"
#include "platform/machine_settings.h"
#include "platform/machine_setup.h"
#include "platform/test_doubles.h"
#include "tests/sound/wav_recording.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace timing_test {

// A source that is silent until a change turns it on, then a constant level.
class StepSource final : public AudioSource {
  public:
    void render(float* out, int frames) override {
        for (int i = 0; i < 2 * frames; ++i) out[i] += level_;
    }
    void apply(const SourceChange& change) override { level_ = change.bytes[0] / 100.0f; }

  private:
    float level_ = 0;
};

// A change lands at the sample of its machine time, wherever that falls in the blocks the mixer
// renders (the virtual clock renders in steps of its own, and has no latency).
TEST(TimedMixer, AChangeStartsAtTheSampleOfItsMachineTime) {
    setClockMode(ClockMode::Virtual);
    ScratchFolder scratch("timed-mixer");
    ASSERT_TRUE(scratch.ok());
    const uint64_t cases[] = {23, 1000, 11610, 12345, 250001};  // microseconds after the start
    for (uint64_t at : cases) {
        const std::string wav = scratch.path() + "/step.wav";
        MachineConfig config;
        config.audio = "wav:" + wav;
        configureMachine(config);
        StepSource source;
        mixerAddSource(&source);
        const uint64_t origin = audioStreamStartMicros();
        advanceClock(at);
        const uint64_t made = clockMicros();
        SourceChange on;
        on.bytes[0] = 50;
        source.change(on);
        advanceClock(20000);
        configureMachine(MachineConfig{});
        mixerRemoveSource(&source);
        const auto expected = static_cast<long>((made - origin) * kAudioRate / 1000000);
        EXPECT_EQ(wav::readWav(wav).onset(0, 0), expected) << at << " us";
    }
}

// What the program writes with interrupts disabled is one moment, however long it took: on the
// real clock, a second change 2 ms later in the same block lands at the sample of the first
// (a long latency, so that the first is not rendered before the second comes).
TEST(TimedMixer, ChangesMadeWithInterruptsDisabledShareTheMomentOfTheFirst) {
    ScratchFolder scratch("timed-mixer-moment");
    ASSERT_TRUE(scratch.ok());
    const std::string wav = scratch.path() + "/moment.wav";
    setClockMode(ClockMode::Real);
    setAudioLatencyMs(300);
    MachineConfig config;
    config.audio = "wav:" + wav;
    configureMachine(config);
    StepSource source;
    mixerAddSource(&source);
    SourceChange quiet, loud;
    quiet.bytes[0] = 30;
    loud.bytes[0] = 60;
    {
        InterruptsDisabled off;
        source.change(quiet);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        source.change(loud);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    configureMachine(MachineConfig{});
    mixerRemoveSource(&source);
    setAudioLatencyMs(kDefaultAudioLatencyMs);
    setClockMode(ClockMode::Virtual);
    const wav::Recording recording = wav::readWav(wav);
    const long first = recording.onset(0, 0);
    ASSERT_GE(first, 0);
    EXPECT_NEAR(recording.left[static_cast<size_t>(first)], 0.6 * 32767, 1);
}

// Without a sink there is nothing to render at a time: the change holds at once.
TEST(TimedMixer, WithoutASinkAChangeAppliesAtOnce) {
    setClockMode(ClockMode::Virtual);
    configureMachine(MachineConfig{});
    StepSource source;
    SourceChange on;
    on.bytes[0] = 50;
    source.change(on);
    float out[2] = {0, 0};
    source.render(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}

std::vector<uint64_t> handlerStamps, handlerNows;
std::atomic<int> timerCount{0};
FarVector biosTimer;

void stampingHandler() {
    if (handlerStamps.size() < handlerStamps.capacity()) {
        handlerStamps.push_back(eventMicros());
        handlerNows.push_back(clockMicros());
    }
    timerCount.fetch_add(1, std::memory_order_release);
    chainInterrupt(biosTimer);
}

// The timer at 120 interrupts a second with the handler, and back to the BIOS's.
constexpr uint16_t kDivisor = 9944;

void startTimer(InterruptHandler handler) {
    biosTimer = getVector(8);
    setVector(8, handler);
    outPort(0x43, 0x36);
    outPort(0x40, kDivisor & 0xFF);
    outPort(0x40, kDivisor >> 8);
}

void stopTimer() {
    InterruptsDisabled off;
    outPort(0x43, 0x36);
    outPort(0x40, 0);
    outPort(0x40, 0);
    setVector(8, biosTimer);
}

// On the real clock an event made inside the timer's handler, or by the thread the interrupt
// woke, is stamped from the interrupt's ideal time: never before it, never after the present.
TEST(EventTime, CountsFromTheIdealTimeOfTheInterrupt) {
    setClockMode(ClockMode::Real);
    configureMachine(MachineConfig{});
    constexpr int kInterrupts = 24;
    handlerStamps.clear();
    handlerNows.clear();
    handlerStamps.reserve(kInterrupts);
    handlerNows.reserve(kInterrupts);
    timerCount = 0;
    startTimer(stampingHandler);
    const uint64_t start = timerScheduleStartMicros();
    std::vector<uint64_t> woken;
    int seen = 0;
    const uint64_t giveUp = clockMicros() + 5000000;
    while (seen < kInterrupts && clockMicros() < giveUp) {
        idle();
        int now = timerCount.load(std::memory_order_acquire);
        if (now != seen) woken.push_back(eventMicros());
        seen = now;
    }
    stopTimer();
    setClockMode(ClockMode::Virtual);
    ASSERT_GE(handlerStamps.size(), static_cast<size_t>(kInterrupts));
    for (int i = 0; i < kInterrupts; ++i) {
        const uint64_t ideal = start + static_cast<uint64_t>(i + 1) * kDivisor * 1000000 / 1193182;
        EXPECT_GE(handlerStamps[i], ideal) << "interrupt " << i;
        EXPECT_LE(handlerStamps[i], handlerNows[i]) << "interrupt " << i;
    }
    ASSERT_FALSE(woken.empty());
    for (uint64_t stamp : woken) EXPECT_GE(stamp, start);
    EXPECT_LE(woken.back(), clockMicros());
}

// Every tenth interrupt has something for the program; the others say they are quiet.
void mostlyQuietHandler() {
    int n = timerCount.load(std::memory_order_relaxed) + 1;
    timerCount.store(n, std::memory_order_release);
    chainInterrupt(biosTimer);
    if (n % 10 != 0) interruptIsQuiet();
}

// A loop in idle() sleeps through quiet interrupts and wakes at the others.
TEST(EventTime, IdleSleepsThroughQuietInterrupts) {
    setClockMode(ClockMode::Real);
    configureMachine(MachineConfig{});
    constexpr int kInterrupts = 60;
    timerCount = 0;
    startTimer(mostlyQuietHandler);
    int returns = 0;
    std::vector<int> loudSeen;
    const uint64_t giveUp = clockMicros() + 5000000;
    while (timerCount.load(std::memory_order_acquire) < kInterrupts && clockMicros() < giveUp) {
        idle();
        ++returns;
        int now = timerCount.load(std::memory_order_acquire);
        if (now % 10 == 0 && (loudSeen.empty() || loudSeen.back() != now)) loudSeen.push_back(now);
    }
    stopTimer();
    setClockMode(ClockMode::Virtual);
    ASSERT_GE(timerCount.load(), kInterrupts);
    // Woken by the six loud ones and by the wait's own limit, not by the fifty-four others.
    EXPECT_LT(returns, kInterrupts / 2);
    EXPECT_GE(loudSeen.size(), 3u);
}

// The loopback holds each message until its due time, as the ALSA queue does; an all-notes-off
// drops the waiting notes of its channel (a stop), and nothing else.
TEST(TimedLoopback, DeliversAtTheDueTimeAndAStopDropsTheChannelsWaitingNotes) {
    setClockMode(ClockMode::Real);
    MachineConfig config;
    config.midi = "loop";
    config.audioLatencyMs = 200;
    configureMachine(config);
    takeLoopOutput();
    const uint8_t messages[][3] = {
        {0x90, 60, 100},  // channel 1: dropped by its all-notes-off
        {0x91, 64, 100},  // channel 2: kept
        {0xC0, 5, 0},     // not a note: kept
        {0xB0, 123, 0},   // all notes off, channel 1
    };
    for (const auto& m : messages) midiHostSend(m, (m[0] & 0xF0) == 0xC0 ? 2 : 3);
    EXPECT_EQ(loopOutputWaiting(), 3u);
    EXPECT_TRUE(takeLoopOutput().empty()) << "nothing before its time";
    const uint64_t giveUp = clockMicros() + 5000000;
    while (loopOutputWaiting() > 0 && clockMicros() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<SentMidi> sent = takeLoopOutput();
    configureMachine(MachineConfig{});
    setClockMode(ClockMode::Virtual);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x91, 64, 100}));
    EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0xC0, 5}));
    EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0xB0, 123, 0}));
    for (const SentMidi& m : sent) EXPECT_GE(m.micros, m.due);
}

// KORVA_AUDIO_LATENCY_MS: milliseconds from 0 to 500; anything else keeps 15 and says so.
TEST(AudioLatencySetting, ReadsMillisecondsAndReplacesWhatItCannotUse) {
    struct Case {
        const char* value;
        int latency;
        bool problem;
    };
    const Case cases[] = {
        {"", 15, false},   {"0", 0, false},  {"40", 40, false},  {"500", 500, false},
        {"501", 15, true}, {"-1", 15, true}, {"12ms", 15, true}, {"many", 15, true},
    };
    for (const Case& c : cases) {
        ScopedMachineSetting setting(&MachineSettings::audioLatencyMs, c.value);
        std::vector<std::string> problems;
        MachineConfig config = machineConfigFromSettings(&problems);
        EXPECT_EQ(config.audioLatencyMs, c.latency) << c.value;
        bool said = false;
        for (const std::string& p : problems) said = said || p.find("KORVA_AUDIO_LATENCY_MS") == 0;
        EXPECT_EQ(said, c.problem) << c.value;
    }
}

}  // namespace timing_test
}  // namespace platform
