// The UltraSound and VMP drivers against stand-in resident drivers that record their calls.
#include "sound/ultrasound_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/machine_setup.h"
#include "sound/midi_input.h"
#include "sound/sound_device.h"
#include "sound/vmp_driver.h"

namespace ultrasound_driver_test {

std::vector<std::string> reported;
void collect(const char* text) {
    reported.emplace_back(text);
}

// A resident driver that records (function, CX) and refuses the input callback on request.
std::vector<std::pair<int, int>> calls;
// The answer to function 28; anything but 0 refuses the callback.
uint16_t callbackResult = 0;
platform::FarCallback installedCallback = nullptr;
// 110h is 272 bytes, just enough for the eight-byte signature at 103h, which ends at 10Bh.
uint8_t segment[0x110];

// Notes the call before AX is overwritten with the answer. Only AX and CX are kept, so calls that
// pass their values in other registers show up with 0 as the second number.
void fakeUltramid(platform::Registers& regs) {
    calls.emplace_back(regs.ax, regs.cx);
    if (regs.ax == 28) {
        installedCallback = regs.esDiRoutine;
        regs.ax = callbackResult;
        return;
    }
    regs.ax = 0;
}

std::vector<std::vector<uint8_t>> vmpSent;
uint8_t vmpReady = 1;

// Checks the AX and BH values every request must carry, then answers by the function in BL: 11h
// reports presence with AX = 0, 0Dh gives readiness in the first byte of the caller's buffer, and
// 0Ch delivers a message of CX bytes.
void fakeVmp(platform::Registers& regs) {
    ASSERT_EQ(regs.ax, 0x564D);
    ASSERT_EQ(regs.bx >> 8, 0xC1);
    switch (regs.bx & 0xFF) {
        case 0x11:
            regs.ax = 0;
            break;
        case 0x0D:
            static_cast<uint8_t*>(regs.esSi)[0] = vmpReady;
            break;
        case 0x0C: {
            auto* bytes = static_cast<uint8_t*>(regs.esSi);
            // The bytes are copied, since they lie in a local array of the sender that is gone
            // once its function returns.
            vmpSent.emplace_back(bytes, bytes + regs.cx);
            break;
        }
        default:
            break;
    }
}

// Gives each test a newly configured machine and a segment with the signature in place, but no
// resident driver until the test installs one. There is no TearDown: a test that ends with the
// UltraSound or VMP open closes it itself.
class ResidentDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        platform::configureMachine(platform::MachineConfig{});
        reported.clear();
        calls.clear();
        vmpSent.clear();
        callbackResult = 0;
        vmpReady = 1;
        std::memset(segment, 0, sizeof segment);
        std::memcpy(segment + 0x103, "ULTRAMID", 8);
    }

    void installUltramid(int vector) {
        platform::FarVector v;
        v.service = fakeUltramid;
        v.segment = segment;
        v.segmentSize = sizeof segment;
        platform::setVector(vector, v);
    }

    int16_t open(int16_t type) {
        driver = SoundDriver{};
        setSoundDefaults(driver, StopPromptHooks{});
        driver.reportError = collect;
        return openSoundDevice(driver, type);
    }

    SoundDriver driver;
};

TEST_F(ResidentDriverTest, UltraSoundIsFoundOnlyBehindItsSignature) {
    platform::FarVector other;
    // This vector has a service but no segment to look in, so the search has to pass over it
    // without calling it.
    other.service = fakeUltramid;  // a vector without the signature
    platform::setVector(0x78, other);
    EXPECT_EQ(open(6), 2);
    installUltramid(0x7B);
    // Makes the first recorded call the first one of the successful open below.
    calls.clear();
    EXPECT_EQ(open(6), 6);
    ASSERT_GE(calls.size(), 2u);
    // The driver has to be opened (26) before the callback is registered (28).
    EXPECT_EQ(calls[0].first, 26);
    EXPECT_EQ(calls[1].first, 28);
    EXPECT_EQ(installedCallback, ultraSoundInputCallback);
    closeSoundDevice(6);
    // Closing registers an empty callback first, then ends with function 27.
    EXPECT_EQ(installedCallback, nullptr);
    EXPECT_EQ(calls.back().first, 27);
}

// The refused attempt must not leave the driver open, hence 27 as the last call. With no other
// device found, detection ends at 2, the PC speaker.
TEST_F(ResidentDriverTest, UltraSoundThatRefusesTheCallbackIsClosedAndReported) {
    installUltramid(0x78);
    callbackResult = 1;
    EXPECT_EQ(open(6), 2);
    // Detection tries the driver again, which says so again.
    EXPECT_EQ(reported, (std::vector<std::string>{"Couldn't activate the UltraSound UART",
                                                  "UltraSound driver not found",
                                                  "Couldn't activate the UltraSound UART"}));
    EXPECT_EQ(calls.back().first, 27);
}

// The expected calls are pairs of function number and CX. An empty list means that the message
// must not reach the driver at all.
struct UltraSendCase {
    const char* intent;
    int16_t status, data1, data2;
    std::vector<std::pair<int, int>> calls;
};

class UltraSoundSend : public ResidentDriverTest,
                       public ::testing::WithParamInterface<UltraSendCase> {};

TEST_P(UltraSoundSend, PreparesSoundsAndSendsByteByByte) {
    const UltraSendCase& c = GetParam();
    installUltramid(0x78);
    ASSERT_EQ(open(6), 6);
    // Leaves out the calls made by opening, so that the comparison sees only those of the one
    // message.
    calls.clear();
    driver.sendMidi(c.status, c.data1, c.data2);
    EXPECT_EQ(calls, c.calls) << c.intent;
    closeSoundDevice(6);
}

INSTANTIATE_TEST_SUITE_P(
    DrumRules, UltraSoundSend,
    ::testing::Values(
        UltraSendCase{"drum key 26 has no sound: dropped", 0x99, 26, 100, {}},
        UltraSendCase{"drum key 88 has no sound: dropped", 0x99, 88, 100, {}},
        UltraSendCase{"drum key 36 prepares drum 164 first",
                      0x99,
                      36,
                      100,
                      {{12, 164}, {16, 0x99}, {16, 36}, {16, 100}}},
        UltraSendCase{
            "drum note-off is sent as it is", 0x89, 26, 0, {{16, 0x89}, {16, 26}, {16, 0}}},
        UltraSendCase{
            "program change prepares the program", 0xC2, 40, 0, {{12, 40}, {16, 0xC2}, {16, 40}}},
        UltraSendCase{"program change on the drum channel prepares nothing",
                      0xC9,
                      40,
                      0,
                      {{16, 0xC9}, {16, 40}}},
        UltraSendCase{"melodic note", 0x90, 20, 64, {{16, 0x90}, {16, 20}, {16, 64}}}));

TEST_F(ResidentDriverTest, UltraSoundInputReleasesHeldNotesWhenInputStops) {
    installUltramid(0x78);
    ASSERT_EQ(open(6), 6);
    driver.startMidiIn();
    // Three messages in seven bytes, by running status: key 60 on, key 64 on, then key 60 with
    // velocity 0, which releases it.
    for (int byte : {0x90, 60, 100, 64, 90, 60, 0}) ultraSoundInputCallback(0, byte);
    MidiMessage message;
    std::vector<int> keys;
    // One poll for each byte. Messages complete on polls 3, 5 and 7, which gives the keys 60, 64,
    // 60.
    for (int i = 0; i < 7; ++i) {
        driver.pollMidiIn(message);
        if (message.status) keys.push_back(message.data1);
    }
    EXPECT_EQ(keys, (std::vector<int>{60, 64, 60}));
    calls.clear();
    driver.stopMidiIn();
    // Key 64 is still held: released with a note-on of velocity 0.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{16, 0x90}, {16, 64}, {16, 0}}));
    EXPECT_EQ(midiInBuffering.load(), 0);
    closeSoundDevice(6);
}

// The overrun comes when two of a note-on's three bytes are waiting in the buffer. The next poll
// must silence the driver and throw these two away.
TEST_F(ResidentDriverTest, UltraSoundOverrunSilencesAndDropsTheRunningStatus) {
    installUltramid(0x78);
    ASSERT_EQ(open(6), 6);
    driver.startMidiIn();
    for (int byte : {0x90, 60}) ultraSoundInputCallback(0, byte);
    ultraSoundInputCallback(0x30, 0);
    calls.clear();
    MidiMessage message;
    driver.pollMidiIn(message);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{18, 0}}));
    // Had 90h and 60 survived, this 100 would complete the note-on; instead the poll must find no
    // message.
    ultraSoundInputCallback(0, 100);  // data without a status: ignored
    driver.pollMidiIn(message);
    EXPECT_EQ(message.status, 0);
    driver.stopMidiIn();
    closeSoundDevice(6);
}

TEST_F(ResidentDriverTest, UltraSoundBeginPlayAnnouncesEveryTrackOfTheImage) {
    installUltramid(0x78);
    ASSERT_EQ(open(6), 6);
    // A six-byte header (format 1, two tracks, division 120), a track of four bytes holding just
    // the end-of-track event, and a track of one byte.
    const uint8_t image[] = {'M',  'T', 'h', 'd', 0,   0,   0, 6, 0, 1, 0, 2,
                             0,    120, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF,
                             0x2F, 0,   'M', 'T', 'r', 'k', 0, 0, 0, 1, 0};
    setPlayingImage(image, sizeof image);
    calls.clear();
    driver.beginPlay();
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{10, 0}, {10, 0}, {14, 0}}));
    // The image is a local array, so the pointer to it is withdrawn before the array goes out of
    // scope.
    setPlayingImage(nullptr, 0);
    closeSoundDevice(6);
}

// Without a vector the driver is never called, so the only message is that it was not found. Once
// open, a note-on goes out as three bytes and a channel pressure (D0h) as two.
TEST_F(ResidentDriverTest, VmpSendsTwoOrThreeBytesAndNeedsItsVector) {
    EXPECT_EQ(open(7), 2);
    EXPECT_EQ(reported, std::vector<std::string>{"Voyetra VMP driver not found"});
    platform::FarVector v;
    v.service = fakeVmp;
    platform::setVector(0x7F, v);
    ASSERT_EQ(open(7), 7);
    driver.sendMidi(0x90, 60, 100);
    driver.sendMidi(0xD0, 30, 0);
    EXPECT_EQ(vmpSent, (std::vector<std::vector<uint8_t>>{{0x90, 60, 100}, {0xD0, 30}}));
    closeSoundDevice(7);
}

// The driver is present but gives 0 as its status. The forced attempt and the detection after it
// each report that, with the not-found message between them.
TEST_F(ResidentDriverTest, VmpThatIsNotReadyIsReported) {
    platform::FarVector v;
    v.service = fakeVmp;
    platform::setVector(0x7F, v);
    vmpReady = 0;
    reported.clear();
    EXPECT_EQ(open(7), 2);
    EXPECT_EQ(reported,
              (std::vector<std::string>{"Cannot open VMP driver", "Voyetra VMP driver not found",
                                        "Cannot open VMP driver"}));
}

}  // namespace ultrasound_driver_test
