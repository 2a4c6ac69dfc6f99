// Device selection and detection, the interrupt-controller routines, the PC speaker and the
// MPU-401 driver on the virtual machine.
#include "sound/sound_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/machine_setup.h"
#include "platform/test_doubles.h"
#include "sound/interrupt_controller.h"
#include "sound/midi_input.h"
#include "sound/mpu401_driver.h"
#include "sound/pc_speaker_driver.h"

namespace sound_device_test {

// In the order they were reported. The record's reportError slot is a plain function pointer with
// no context argument, so the collected text has to live at namespace level; SetUp empties it
// between tests.
std::vector<std::string> reported;
void collect(const char* text) {
    reported.emplace_back(text);
}

// Opens devices through a fresh record and closes them again: open() notes the type in use, and
// TearDown closes that type even when an assertion ended the test early.
class SoundDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        reported.clear();
    }

    void TearDown() override {
        // Minus one means that nothing is open, or that the test has already closed the device
        // itself.
        if (opened >= 0) closeSoundDevice(opened);
    }

    void machineWith(const std::string& midi) {
        platform::MachineConfig config;
        config.midi = midi;
        platform::configureMachine(config);
    }

    // Starts from an empty record so that no slot of an earlier device survives. reportError is
    // set before the device is opened, because failed attempts report through it during that call.
    int16_t open(int16_t requested, uint16_t port = 0, int16_t irq = 0) {
        driver = SoundDriver{};
        setSoundDefaults(driver, StopPromptHooks{});
        driver.reportError = collect;
        opened = openSoundDevice(driver, requested, port, irq);
        return opened;
    }

    SoundDriver driver;
    int16_t opened = -1;
};

// One request on one kind of machine. The messages are compared as a whole list, order included,
// so an empty list asserts that nothing at all was reported.
struct SelectionCase {
    const char* intent;
    const char* midi;
    int16_t requested;
    int16_t expected;
    std::vector<std::string> messages;
};

class DeviceSelection : public SoundDeviceTest,
                        public ::testing::WithParamInterface<SelectionCase> {};

// A forced device that fails falls through to detection, so a case can expect both a message and
// another type: request 4 on the bare machine reports the Sound Blaster and ends with 2, the
// speaker.
TEST_P(DeviceSelection, ForcesOrDetectsWithTheSpecifiedMessages) {
    const SelectionCase& c = GetParam();
    machineWith(c.midi);
    EXPECT_EQ(open(c.requested), c.expected) << c.intent;
    EXPECT_EQ(reported, c.messages) << c.intent;
}

// No audio in these machines: the synthesiser cards are absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceSelection,
    ::testing::Values(
        SelectionCase{"detect on a bare machine: the speaker, silently", "none", 0, 2, {}},
        SelectionCase{"quiet always succeeds", "none", 1, 1, {}},
        SelectionCase{"AWE32 has no driver", "none", 5, 2, {"Sound Blaster AWE32 not found"}},
        SelectionCase{"no MPU-401 at the port: silent reset failure, then detection",
                      "none",
                      3,
                      2,
                      {"MPU401 not found"}},
        SelectionCase{"no Sound Blaster", "none", 4, 2, {"Sound Blaster not found"}},
        SelectionCase{"no UltraSound driver", "none", 6, 2, {"UltraSound driver not found"}},
        SelectionCase{"forced MPU-401 with host MIDI", "loop", 3, 3, {}},
        SelectionCase{"detection prefers the VMP driver to the MPU-401", "loop", 0, 7, {}},
        SelectionCase{"an unknown code is not found", "none", 9, 2, {"Undefined not found"}}));

// Answers the reset but never enters UART mode.
class StubbornMpu final : public platform::PortHandler {
  public:
    // Port 331h gives the status: bit 7 clear while an answer waits, set otherwise. Reading the
    // other port takes the answer, FEh, the MPU-401's acknowledge byte.
    uint8_t in(uint16_t port) override {
        if (port == 0x331) return pending ? 0x00 : 0x80;
        pending = false;
        return 0xFE;
    }
    void out(uint16_t port, uint8_t value) override {
        // Only the reset command FFh queues an answer. Any other command leaves the status at 80h,
        // so a driver waiting for its acknowledgement gets none.
        if (port == 0x331 && value == 0xFF) pending = true;
    }
    bool pending = false;
};

TEST_F(SoundDeviceTest, MpuThatWillNotEnterUartModeSaysSoThenNotFound) {
    machineWith("none");
    StubbornMpu card;
    platform::plugPorts(0x330, 2, &card);
    EXPECT_EQ(open(3), 2);
    // The card is a local object, so it is unplugged while it still exists; TearDown runs after it
    // is gone.
    platform::unplugPorts(&card);
    // Detection tries the card again, which says so again.
    EXPECT_EQ(reported,
              (std::vector<std::string>{"Cannot enter MPU401 UART Mode", "MPU401 not found",
                                        "Cannot enter MPU401 UART Mode"}));
}

TEST_F(SoundDeviceTest, MpuSendsEveryMessageWithItsStatusAndInitialisesChannels) {
    machineWith("loop");
    platform::setMpu401Resources(0x330, 2);
    ASSERT_EQ(open(3), 3);
    // Drops whatever opening the device has sent, so that the indexes below count from the first
    // message of the test.
    platform::takeLoopOutput();
    driver.sendMidi(0x90, 60, 100);
    driver.sendMidi(0x90, 62, 100);
    driver.sendMidi(0xC3, 5, 0);
    initAllChannels(driver);
    initChannelVolumes(driver);
    resetAllChannels(driver);
    std::vector<platform::SentMidi> sent = platform::takeLoopOutput();
    // Three messages from the test, 16 programs, 16 volumes and two reset messages for each of 16
    // channels make 67. Programs are at 3 to 18, volumes at 19 to 34 and resets from 35 on.
    ASSERT_EQ(sent.size(), 3u + 16 + 16 + 32);
    // The second note-on has the same status as the first, and its 90h must still be sent: running
    // status is not used on output.
    EXPECT_EQ(sent[1].bytes, (std::vector<uint8_t>{0x90, 62, 100}));
    EXPECT_EQ(sent[2].bytes, (std::vector<uint8_t>{0xC3, 5}));
    EXPECT_EQ(sent[3].bytes, (std::vector<uint8_t>{0xC0, 0}));
    // Index 34 is the last volume message: controller 7 with value 100 on channel 15, hence status
    // BFh.
    EXPECT_EQ(sent[3 + 16 + 15].bytes, (std::vector<uint8_t>{0xBF, 7, 100}));
    // Each channel gets controller 123 (all notes off) before 121 (reset all controllers); these
    // two belong to channel 0.
    EXPECT_EQ(sent[3 + 32].bytes, (std::vector<uint8_t>{0xB0, 123, 0}));
    EXPECT_EQ(sent[3 + 33].bytes, (std::vector<uint8_t>{0xB0, 121, 0}));
}

TEST_F(SoundDeviceTest, MpuInputIsEchoedFromTheInterruptOrBufferedForPolling) {
    machineWith("loop");
    // IRQ 9 belongs to the slave interrupt controller, which is what gives the in-service check at
    // the end something to prove.
    platform::setMpu401Resources(0x330, 9);
    ASSERT_EQ(open(3, 0x330, 9), 3);
    platform::takeLoopOutput();
    // Buffering off: the handler parses and echoes; polling returns nothing.
    platform::loopInput({0x90, 0x40, 0x7F});
    std::vector<platform::SentMidi> sent = platform::takeLoopOutput();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x90, 0x40, 0x7F}));
    MidiMessage message;
    driver.pollMidiIn(message);
    EXPECT_EQ(message.status, 0);
    // Buffering on: one byte a poll, the completed message comes back and is echoed.
    driver.startMidiIn();
    platform::loopInput({0x80, 0x40, 0x00});
    // With buffering on, the interrupt only stores the bytes; the echo has to wait until polling
    // has put the message together.
    EXPECT_TRUE(platform::takeLoopOutput().empty());
    std::vector<int> statuses;
    // Four polls for three bytes: the third completes the note-off, and the fourth shows that a
    // message is handed out once and not repeated.
    for (int i = 0; i < 4; ++i) {
        driver.pollMidiIn(message);
        statuses.push_back(message.status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{0, 0, 0x80, 0}));
    EXPECT_EQ(platform::takeLoopOutput().size(), 1u);
    driver.stopMidiIn();
    EXPECT_EQ(platform::picState().slaveInService, 0) << "handler ended its interrupt";
}

TEST_F(SoundDeviceTest, MpuThruFromTheKeyboardNeverSplitsAMessageOfTheProgram) {
    machineWith("loop");
    platform::setMpu401Resources(0x330, 9);
    ASSERT_EQ(open(3, 0x330, 9), 3);
    platform::takeLoopOutput();
    // The keyboard plays on the input thread (echoed by the handler) while the program sends
    // and polls, as the chord preview does.
    std::thread keyboard([] {
        // Two messages a round give 1000 from the keyboard. With the 1000 of the loop below, that
        // is the 2000 expected at the end.
        for (int i = 0; i < 500; ++i) {
            platform::loopInput({0x90, 0x40, 0x7F});
            platform::loopInput({0x80, 0x40, 0x00});
        }
    });
    MidiMessage message;
    for (int i = 0; i < 1000; ++i) {
        driver.sendMidi(0xB1, 7, 100);
        driver.pollMidiIn(message);
    }
    // The thread must have finished before the output is counted, and before TearDown closes the
    // device it plays into.
    keyboard.join();
    // The three messages that can occur. If the two threads mixed their bytes, some entry of the
    // output would match none of them.
    const std::vector<std::vector<uint8_t>> whole = {
        {0xB1, 7, 100}, {0x90, 0x40, 0x7F}, {0x80, 0x40, 0}};
    std::vector<platform::SentMidi> sent = platform::takeLoopOutput();
    EXPECT_EQ(sent.size(), 2000u);
    for (const platform::SentMidi& m : sent) {
        ASSERT_NE(std::find(whole.begin(), whole.end(), m.bytes), whole.end()) << "a split message";
    }
}

TEST_F(SoundDeviceTest, ClosingTheMpuReleasesItsIrq) {
    machineWith("loop");
    // All eight master lines start masked, so each bit found clear afterwards was cleared by
    // opening the device.
    platform::outPort(0x21, 0xFF);
    ASSERT_EQ(open(3), 3);
    // FBh is FFh with bit 2 clear: the default IRQ 2 has been unmasked.
    EXPECT_EQ(platform::inPort(0x21), 0xFB);
    closeSoundDevice(3);
    // Keeps TearDown from closing the device a second time.
    opened = -1;
    EXPECT_EQ(platform::inPort(0x21), 0xFF);
}

// Never called: the tests only compare its address with what the vector holds.
void testHandler() {}

class IrqMasks : public SoundDeviceTest, public ::testing::WithParamInterface<int> {};

// The slave's IRQs 8 to 15 use vectors 70h to 77h, hence 68h + irq: IRQ 9 is vector 71h. Its mask
// bit is irq - 8, so port A1h goes from FFh to FDh, while the master opens bit 2 for the cascade
// and reads FBh.
TEST_P(IrqMasks, SlaveIrqUnmasksItsBitAndTheCascadeAndReleaseRestoresBoth) {
    int irq = GetParam();
    machineWith("none");
    platform::outPort(0x21, 0xFF);
    platform::outPort(0xA1, 0xFF);
    platform::FarVector before = platform::getVector(0x68 + irq);
    hookIrq(testHandler, static_cast<int16_t>(irq));
    EXPECT_EQ(platform::inPort(0xA1), 0xFF & ~(1 << (irq - 8)));
    EXPECT_EQ(platform::inPort(0x21), 0xFB);
    EXPECT_EQ(platform::getVector(0x68 + irq).handler, testHandler);
    releaseIrq();
    EXPECT_EQ(platform::inPort(0xA1), 0xFF);
    EXPECT_EQ(platform::inPort(0x21), 0xFF);
    EXPECT_EQ(platform::getVector(0x68 + irq).handler, before.handler);
}

INSTANTIATE_TEST_SUITE_P(Irq9To15, IrqMasks, ::testing::Range(9, 16));

// IRQ 5 clears bit 5 (FFh to DFh) and uses vector 8 + 5 = 0Dh. The slave mask holds the mixed
// pattern AAh, so that setting or clearing its bits would show.
TEST_F(SoundDeviceTest, MasterIrqTouchesOnlyItsOwnBit) {
    machineWith("none");
    platform::outPort(0x21, 0xFF);
    platform::outPort(0xA1, 0xAA);
    hookIrq(testHandler, 5);
    EXPECT_EQ(platform::inPort(0x21), 0xDF);
    EXPECT_EQ(platform::getVector(0x0D).handler, testHandler);
    releaseIrq();
    EXPECT_EQ(platform::inPort(0x21), 0xFF);
    EXPECT_EQ(platform::inPort(0xA1), 0xAA);
}

// The expected pitches are the table's whole numbers and not exact equal temperament: key 60 gives
// 266 Hz, where the tempered note is near 262. Octaves double or halve it: 72 gives 532, 48 gives
// 133, and 36 gives 67, which is 66.5 rounded up.
TEST(PcSpeakerFrequency, FollowsTheTableAndOctaveRule) {
    const struct {
        int key, hertz;
    } cases[] = {{69, 440}, {60, 266}, {57, 220}, {48, 133}, {72, 532},
                 {68, 416}, {59, 247}, {36, 67},  {84, 1064}};
    for (const auto& c : cases) EXPECT_EQ(pcSpeakerFrequency(c.key), c.hertz) << c.key;
}

TEST_F(SoundDeviceTest, PcSpeakerPlaysOneToneAndAnyNoteOffSilencesIt) {
    machineWith("none");
    ASSERT_EQ(open(2), 2);
    driver.sendMidi(0x90, 69, 100);
    EXPECT_TRUE(platform::pcSpeakerState().on);
    EXPECT_NEAR(platform::pcSpeakerState().hertz, 440.0, 0.5);
    driver.sendMidi(0x93, 57, 100);  // replaces the sounding tone
    EXPECT_NEAR(platform::pcSpeakerState().hertz, 220.0, 0.5);
    driver.sendMidi(0xC0, 5, 0);  // ignored
    EXPECT_TRUE(platform::pcSpeakerState().on);
    // Key 12 is not the one sounding. The speaker has a single voice, and a note-off ends it
    // whatever its key.
    driver.sendMidi(0x80, 12, 0);  // another key's note-off
    EXPECT_FALSE(platform::pcSpeakerState().on);
    driver.sendMidi(0x90, 60, 100);
    // A note-on with velocity 0 counts as a note-off.
    driver.sendMidi(0x90, 60, 0);
    EXPECT_FALSE(platform::pcSpeakerState().on);
}

}  // namespace sound_device_test
