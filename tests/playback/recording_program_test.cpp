// What a person hears: the program records its sound to a WAV file (KORVA_AUDIO=wav:FILE) while
// the Player plays TONES.PNO on the PC speaker, the Sound Blaster and the UltraSound.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/mainscreen/main_screen_run.h"
#include "tests/playback/playback_songs.h"
#include "tests/sound/wav_recording.h"

namespace recording_program_test {

struct Device {
    const char* option;
    const char* found;
    bool squareWave;  // the PC speaker: pitch by zero crossings, exact to 1 Hz
    double pitches[4];
};

void PrintTo(const Device& device, std::ostream* out) {
    *out << device.option;
}

class RecordedPlay : public ::testing::TestWithParam<Device> {};

TEST_P(RecordedPlay, NotesSoundOnTimeAtTheirPitch) {
    const Device& device = GetParam();
    KorvaRunner korva = preparedRunner(std::string("record") + device.option);
    writeToneSong(korva.folder());
    const std::string script =
        std::string(kStartUp) + kOpenOnlySong + "key Alt+P\nwait 500\nkey P\nwait 6000\nend\n";
    KorvaRun run = korva.run({device.option}, script, {"KORVA_AUDIO=wav:play.wav"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    ASSERT_NE(run.output.find(std::string(device.found) + " found...\n"), std::string::npos)
        << run.output;

    const wav::Recording r = wav::readWav((korva.folder() / "play.wav").string());
    // A4, C5, A3 and E5, each a quarter (600 ms) after a quarter of silence.
    const double* pitches = device.pitches;
    long onsets[4] = {};
    onsets[0] = r.onset(0, 200);
    ASSERT_GT(onsets[0], 0) << "not silent";
    for (int i = 1; i < 4; ++i) {
        onsets[i] = r.attack(static_cast<size_t>(onsets[i - 1] + 0.9 * wav::kRate));
        ASSERT_GT(onsets[i], 0) << "note " << i;
        EXPECT_NEAR(r.seconds(onsets[i] - onsets[0]), 1.2 * i, 0.010) << "note " << i;
    }
    for (int i = 0; i < 4; ++i) {
        const auto from = static_cast<size_t>(onsets[i] + 0.05 * wav::kRate);
        if (device.squareWave) {
            const auto to = static_cast<size_t>(onsets[i] + 0.55 * wav::kRate);
            EXPECT_NEAR(r.crossingsHertz(from, to), pitches[i], 1.0) << "note " << i;
        } else {
            EXPECT_NEAR(r.autocorrelationHertz(from, 4000), pitches[i], pitches[i] * 0.03)
                << "note " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, RecordedPlay,
                         ::testing::Values(
                             // The speaker's own scale: C is 266 Hz, not 262.
                             Device{"-pc", "PC speaker", true, {440, 532, 220, 660}},
                             Device{"-sb", "Sound Blaster", false, {440, 523.25, 220, 659.26}},
                             Device{
                                 "-gus", "UltraSound driver", false, {440, 523.25, 220, 659.26}}),
                         [](const auto& info) { return std::string(info.param.option + 1); });

}  // namespace recording_program_test
