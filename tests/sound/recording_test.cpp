// Recordings of the PC speaker, the Sound Blaster and the UltraSound: onsets at the machine
// time a note was sent, and the right pitch; the MIDI log as a Standard MIDI File.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine_setup.h"
#include "platform/midi_host/midi_host.h"
#include "sound/sound_device.h"

namespace {

constexpr double kRate = 44100.0;

struct Recording {
    std::vector<int> left;  // left channel samples

    double seconds(size_t sample) const { return sample / kRate; }

    // First sample at or after `from` whose level exceeds the threshold.
    long onset(size_t from = 0, int threshold = 200) const {
        for (size_t i = from; i < left.size(); ++i) {
            if (std::abs(left[i]) > threshold) return static_cast<long>(i);
        }
        return -1;
    }

    // Last sample whose level exceeds the threshold.
    long lastSound(int threshold = 200) const {
        for (size_t i = left.size(); i-- > 0;) {
            if (std::abs(left[i]) > threshold) return static_cast<long>(i);
        }
        return -1;
    }

    // Pitch by rising zero crossings (clean waves).
    double crossingsHertz(size_t from, size_t to) const {
        long first = -1, last = -1, count = 0;
        for (size_t i = from + 1; i < to; ++i) {
            if (left[i - 1] < 0 && left[i] >= 0) {
                if (first < 0) first = static_cast<long>(i);
                last = static_cast<long>(i);
                ++count;
            }
        }
        return count < 2 ? 0 : (count - 1) * kRate / (last - first);
    }

    // Pitch by autocorrelation (waves with overtones), between 80 and 1000 Hz: the shortest
    // lag that correlates nearly as well as the best one, so that multiples of the period lose.
    double autocorrelationHertz(size_t from, size_t length) const {
        int minLag = static_cast<int>(kRate / 1000), maxLag = static_cast<int>(kRate / 80);
        std::vector<double> score(maxLag + 1, 0.0);
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0, a = 0, b = 0;
            for (size_t i = from; i < from + length; ++i) {
                sum += static_cast<double>(left[i]) * left[i + lag];
                a += static_cast<double>(left[i]) * left[i];
                b += static_cast<double>(left[i + lag]) * left[i + lag];
            }
            score[lag] = a > 0 && b > 0 ? sum / std::sqrt(a * b) : 0;
            best = std::max(best, score[lag]);
        }
        for (int lag = minLag; lag <= maxLag; ++lag) {
            if (score[lag] < 0.9 * best) continue;
            while (lag < maxLag && score[lag + 1] > score[lag]) ++lag;  // the peak itself
            return kRate / lag;
        }
        return 0;
    }

    // Start of a note over the tail of an earlier one: the first 5 ms window after `from`
    // that is more than three times as loud as the window before it.
    long attack(size_t from) const {
        const size_t window = 220;
        auto rms = [this](size_t at) {
            double sum = 0;
            for (size_t i = at; i < at + 220 && i < left.size(); ++i) {
                sum += static_cast<double>(left[i]) * left[i];
            }
            return std::sqrt(sum / 220);
        };
        for (size_t at = from + window; at + window < left.size(); at += window / 4) {
            if (rms(at) > 3 * rms(at - window) + 50) return onset(at - window / 4, 200);
        }
        return -1;
    }
};

Recording readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Recording r;
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return r;
    uint32_t dataBytes = 0;
    for (int i = 0; i < 4; ++i)
        dataBytes |= static_cast<uint32_t>(uint8_t(bytes[40 + i])) << (8 * i);
    EXPECT_EQ(dataBytes + 44, bytes.size()) << "header sizes filled in";
    for (size_t at = 44; at + 3 < bytes.size(); at += 4) {
        r.left.push_back(static_cast<int16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
    }
    return r;
}

class RecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::setClockMode(platform::ClockMode::Virtual);
        folder = std::filesystem::temp_directory_path() /
                 ("korva-recording-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        // The Sound Blaster reads its bank from the current folder, as the run folder has it.
        std::filesystem::current_path(std::getenv("KORVA_SHARE_DIR"));
        wav = (folder / "out.wav").string();
    }

    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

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

    std::filesystem::path folder, previous;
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

}  // namespace
