// Recordings of the PC speaker, the Sound Blaster and the UltraSound: onsets at the machine
// time a note was sent, and the right pitch; the MIDI log as a Standard MIDI File.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "platform/test_doubles.h"
#include "sound/sound_device.h"
#include "tests/sound/wav_recording.h"
#include "tests/support/scratch_folder.h"

namespace recording_test {

using wav::kRate;
using wav::readWav;
using wav::Recording;

class RecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        scratch.emplace("recording");
        ASSERT_TRUE(scratch->ok());
        folder = scratch->path();
        // The Sound Blaster reads its bank from the current folder, as the run folder has it.
        std::filesystem::current_path(std::getenv("KORVA_SHARE_DIR"));
        wav = (folder / "out.wav").string();
    }

    void TearDown() override { scratch.reset(); }

    void start(int16_t device, const std::string& midi = "none", const std::string& log = "") {
        platform::MachineConfig config;
        config.audio = "wav:" + wav;
        config.midi = midi;
        config.midiLog = log;
        platform::configureMachine(config);
        setSoundDefaults(driver, StopPromptHooks{});
        ASSERT_EQ(openSoundDevice(driver, device), device);
        type = device;
    }

    Recording finish() {
        closeSoundDevice(type);
        platform::configureMachine(platform::MachineConfig{});  // completes the files
        return readWav(wav);
    }

    void wait(unsigned ms) { platform::advanceClock(uint64_t{ms} * 1000); }

    std::optional<ScratchFolder> scratch;
    std::filesystem::path folder;
    std::string wav;
    SoundDriver driver;
    int16_t type = 0;
};

TEST_F(RecordingTest, PcSpeakerSoundsA4At440HertzFromNoteOnToNoteOff) {
    start(2);
    wait(100);
    driver.sendMidi(0x90, 69, 100);
    wait(1000);
    driver.sendMidi(0x80, 69, 0);
    wait(200);
    Recording r = finish();
    long on = r.onset(), off = r.lastSound();
    ASSERT_GT(on, 0);
    EXPECT_NEAR(r.seconds(on), 0.100, 0.010);
    EXPECT_NEAR(r.seconds(off), 1.100, 0.010);
    EXPECT_NEAR(r.crossingsHertz(on, off), 440.0, 1.0);
}

TEST_F(RecordingTest, SoundBlasterPlaysItsNotesOnTimeAtTheirPitch) {
    start(4);
    driver.sendMidi(0xC0, 0, 0);  // piano
    wait(100);
    driver.sendMidi(0x90, 69, 100);
    wait(500);
    driver.sendMidi(0x80, 69, 0);
    wait(300);
    driver.sendMidi(0x90, 57, 100);
    wait(500);
    driver.sendMidi(0x80, 57, 0);
    wait(500);
    Recording r = finish();
    long first = r.onset();
    ASSERT_GT(first, 0) << "not silent";
    EXPECT_NEAR(r.seconds(first), 0.100, 0.010);
    long second = r.attack(static_cast<size_t>(0.7 * kRate));
    EXPECT_NEAR(r.seconds(second), 0.900, 0.010);
    EXPECT_NEAR(r.autocorrelationHertz(first + 2000, 4000), 440.0, 440.0 * 0.03);
    EXPECT_NEAR(r.autocorrelationHertz(second + 2000, 4000), 220.0, 220.0 * 0.03);
}

TEST_F(RecordingTest, UltraSoundPlaysGeneralMidiPianoOnTime) {
    start(6);
    driver.sendMidi(0xC0, 0, 0);
    wait(100);
    driver.sendMidi(0x90, 60, 110);
    wait(800);
    driver.sendMidi(0x80, 60, 0);
    wait(500);
    Recording r = finish();
    long on = r.onset(0, 100);
    ASSERT_GT(on, 0) << "not silent";
    EXPECT_NEAR(r.seconds(on), 0.100, 0.010);
    EXPECT_NEAR(r.autocorrelationHertz(on + 4000, 4000), 261.6, 261.6 * 0.03);
}

TEST_F(RecordingTest, UltraSoundSilenceLetsTheLastChordDecay) {
    start(6);
    driver.sendMidi(0xC0, 0, 0);
    wait(100);
    for (int key : {60, 64, 67}) driver.sendMidi(0x90, key, 110);
    wait(500);
    driver.silence();  // the end of a play: no note-offs were sent
    wait(1500);
    Recording r = finish();
    ASSERT_GT(r.onset(0, 100), 0) << "not silent";
    // Released, not cut: the loud part of the piano's release lasts well past the silence at
    // 0.6 s (cut, it ends within a millisecond and only the reverberation is left), and all of
    // it has died away before the end.
    EXPECT_GT(r.seconds(r.lastSound(1000)), 0.64);
    EXPECT_LT(r.seconds(r.lastSound(100)), 2.0);
}

TEST_F(RecordingTest, UltraSoundEchoesHostMidiInputToTheSynthesiser) {
    start(6, "loop");
    wait(100);
    driver.startMidiIn();
    platform::loopInput({0x90, 64, 100});
    MidiMessage message;
    for (int i = 0; i < 3; ++i) driver.pollMidiIn(message);
    EXPECT_EQ(message.status, 0x90);
    EXPECT_EQ(message.data1, 64);
    wait(400);
    driver.stopMidiIn();  // releases the held key
    wait(300);
    Recording r = finish();
    long on = r.onset(0, 100);
    ASSERT_GT(on, 0) << "the echoed note sounds";
    EXPECT_NEAR(r.seconds(on), 0.100, 0.010);
    EXPECT_NEAR(r.autocorrelationHertz(on + 4000, 4000), 329.6, 329.6 * 0.03);
}

uint32_t variable(const std::vector<uint8_t>& bytes, size_t& at) {
    uint32_t value = 0;
    uint8_t byte;
    do {
        byte = bytes[at++];
        value = (value << 7) | (byte & 0x7F);
    } while (byte & 0x80);
    return value;
}

TEST_F(RecordingTest, MidiLogKeepsEveryMessageAtItsMillisecond) {
    std::string log = (folder / "sent.mid").string();
    start(3, "loop", log);
    wait(40);
    driver.sendMidi(0x90, 60, 100);
    wait(250);
    driver.sendMidi(0x80, 60, 0);
    driver.sendMidi(0xC1, 7, 0);
    finish();
    std::ifstream in(log, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(file.size(), 22u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
    EXPECT_EQ(file[12] << 8 | file[13], 1000) << "ticks a quarter";
    // After the tempo event: times and messages.
    size_t at = 22 + 7;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> events;
    uint32_t time = 0;
    while (at < file.size()) {
        time += variable(file, at);
        if (file[at] == 0xFF) break;
        size_t length = (file[at] & 0xF0) == 0xC0 ? 2 : 3;
        events.emplace_back(time,
                            std::vector<uint8_t>(file.begin() + at, file.begin() + at + length));
        at += length;
    }
    // The MPU-401 start-up waits 500 ms before the first note.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].first - events[0].first, 250u);
    EXPECT_EQ(events[0].second, (std::vector<uint8_t>{0x90, 60, 100}));
    EXPECT_EQ(events[2].second, (std::vector<uint8_t>{0xC1, 7}));
    EXPECT_EQ(events[2].first, events[1].first);
}

}  // namespace recording_test
