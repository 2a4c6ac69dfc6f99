// The Sound Blaster driver: BLASTER fields, velocity scaling, the percussion channel, the
// instrument bank, MIDI input through the DSP.
#include "sound/sound_blaster_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "platform/sb_fm_functions.h"
#include "platform/test_doubles.h"
#include "sound/sound_device.h"
#include "tests/support/scratch_folder.h"

namespace sound_blaster_driver_test {

// The error hook gets nothing but the text, so the messages are gathered in a global that SetUp
// and the tests clear.
std::vector<std::string> reported;
void collect(const char* text) {
    reported.emplace_back(text);
}

// What reaches the synthesiser. Bytes written to the DSP do not appear here; they are read back
// with takeLoopOutput.
std::vector<std::vector<int>> fmEvents;
void recordFm(uint8_t status, uint8_t data1, uint8_t data2) {
    fmEvents.push_back({status, data1, data2});
}

TEST(BlasterAddress, ReadsHexadecimalPortAndDecimalIrq) {
    const struct {
        const char* value;
        uint16_t port;
        int16_t irq;
    } cases[] = {
        {"A220 I5 D1 T3", 0x220, 5}, {"A240 I10 D1", 0x240, 10},
        {"T6 D1 I7 A260", 0x260, 7}, {"D1 T3", 0x220, 7},  // defaults
        {nullptr, 0x220, 7},
    };
    for (const auto& c : cases) {
        BlasterAddress a = parseBlasterAddress(c.value);
        EXPECT_EQ(a.port, c.port) << (c.value ? c.value : "none");
        EXPECT_EQ(a.irq, c.irq) << (c.value ? c.value : "none");
    }
}

// Runs the real driver on a simulated machine: the FM side is watched through an observer and the
// MIDI side through a loop device. Each test opens the card itself, so that it can put a bank file
// in place first.
class SoundBlasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // On the virtual clock the half second in the driver's silence function need not be waited
        // for in real time.
        platform::setClockMode(platform::ClockMode::Virtual);
        scratch.emplace("sb");
        ASSERT_TRUE(scratch->ok());
        folder = scratch->path();
        platform::MachineConfig config;
        config.audio = "wav:" + (folder / "out.wav").string();
        config.midi = "loop";
        platform::configureMachine(config);
        reported.clear();
        fmEvents.clear();
        platform::setSbfmEventObserver(recordFm);
    }

    void TearDown() override {
        // The card is closed while its machine is still configured, and the scratch folder goes
        // last because the sound output file lies in it.
        if (opened) closeSoundDevice(4);
        platform::setSbfmEventObserver(nullptr);
        platform::configureMachine(platform::MachineConfig{});
        scratch.reset();
    }

    // Writes a valid signature and then the given number of bytes, so a test can make the bank too
    // short without spoiling its start.
    void writeBank(const std::string& name, std::size_t instrumentBytes) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite("IBK\x1A", 1, 4, f);
        std::vector<uint8_t> bytes(instrumentBytes, 0x11);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    void open() {
        driver = SoundDriver{};
        // The defaults supply startMidiIn and stopMidiIn, which the Sound Blaster driver does not
        // set itself.
        setSoundDefaults(driver, StopPromptHooks{});
        driver.reportError = collect;
        // openSoundDevice falls back to another device when the card fails, so the code must be
        // compared with 4 and not just with 0.
        ASSERT_EQ(openSoundDevice(driver, 4), 4);
        opened = true;
        // Starting the card sends an FM event of its own. It is dropped here, with any MIDI
        // output, so the tests count from zero.
        fmEvents.clear();
        platform::takeLoopOutput();
    }

    std::optional<ScratchFolder> scratch;
    std::filesystem::path folder;
    SoundDriver driver;
    // Set only after a successful open. A test that closes the card itself must clear it, or
    // TearDown would close it a second time.
    bool opened = false;
};

TEST_F(SoundBlasterTest, MissingOrShortBankIsReportedOnceAndTheCardIsStillUsed) {
    // Size 0 stands for no file at all; 2047 is one byte short of the 128 * 16 = 2048 a bank
    // needs.
    for (std::size_t size : {std::size_t{0}, std::size_t{2047}}) {
        if (size) writeBank("SBMIDI.IBK", size);
        reported.clear();
        open();
        EXPECT_EQ(reported, std::vector<std::string>{"Cannot Load Sound Blaster IBK file"});
        driver.sendMidi(0x90, 60, 100);
        // The note still reaches the synthesiser without a bank.
        EXPECT_EQ(fmEvents.size(), 1u);
        closeSoundDevice(4);
        opened = false;
    }
}

TEST_F(SoundBlasterTest, CompleteBankLoadsSilently) {
    writeBank("SBMIDI.IBK", 2048);
    open();
    EXPECT_TRUE(reported.empty());
}

TEST_F(SoundBlasterTest, VelocityIsScaledByTheChannelVolume) {
    open();
    // The pair 100 and 1 rounds to 1 by itself (0.79 + 0.5), while 1 and 1 rounds to 0 and is
    // lifted to 1. Volume 0 must suppress the note altogether.
    const struct {
        int volume, velocity, expected;  // expected -1: nothing played
    } cases[] = {{127, 100, 100}, {64, 100, 50}, {100, 1, 1}, {1, 1, 1}, {0, 100, -1}};
    for (const auto& c : cases) {
        driver.sendMidi(0xB2, 7, static_cast<int16_t>(c.volume));
        fmEvents.clear();
        driver.sendMidi(0x92, 64, static_cast<int16_t>(c.velocity));
        if (c.expected < 0) {
            EXPECT_TRUE(fmEvents.empty()) << c.volume;
        } else {
            ASSERT_EQ(fmEvents.size(), 1u);
            EXPECT_EQ(fmEvents[0], (std::vector<int>{0x92, 64, c.expected})) << c.volume;
        }
    }
}

TEST_F(SoundBlasterTest, PercussionChannelGoesOnlyToTheMidiOutput) {
    open();
    driver.sendMidi(0x99, 36, 100);
    driver.sendMidi(0x89, 36, 0);
    driver.sendMidi(0xC9, 3, 0);  // program changes reach the synthesiser on any channel
    // Neither the drum note nor its release is in the list.
    EXPECT_EQ(fmEvents, (std::vector<std::vector<int>>{{0xC9, 3, 0}}));
    std::vector<platform::SentMidi> sent = platform::takeLoopOutput();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x99, 36, 100}));
    // A program change goes out as two bytes, without the unused third argument.
    EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0xC9, 3}));
}

TEST_F(SoundBlasterTest, SilenceReleasesEverySoundingNote) {
    open();
    driver.sendMidi(0x90, 60, 100);
    driver.sendMidi(0x91, 64, 100);
    driver.sendMidi(0x90, 60, 0);  // already released
    fmEvents.clear();
    driver.silence();
    // Key 60 was released before and is not released again. Key 64 gets its note-off on channel 1,
    // where it was started.
    EXPECT_EQ(fmEvents, (std::vector<std::vector<int>>{{0x81, 64, 0}}));
}

TEST_F(SoundBlasterTest, MidiInputComesThroughTheDspInterrupt) {
    open();
    // Nothing has turned buffering on yet, so the handler parses the bytes at once and sends the
    // finished message on.
    platform::loopInput({0x90, 0x30, 0x40});  // echoed from the handler: thru to the output
    std::vector<platform::SentMidi> sent = platform::takeLoopOutput();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x90, 0x30, 0x40}));
    // From here the handler only stores bytes, and the message has to be fetched by polling.
    driver.startMidiIn();
    platform::loopInput({0xC0, 0x05});
    MidiMessage message;
    // Two bytes are waiting, and the message is looked at after two polls.
    driver.pollMidiIn(message);
    driver.pollMidiIn(message);
    EXPECT_EQ(message.status, 0xC0);
    EXPECT_EQ(message.data1, 5);
    // The buffering flag is global and would otherwise stay on for the next test.
    driver.stopMidiIn();
}

}  // namespace sound_blaster_driver_test
