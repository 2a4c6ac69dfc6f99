#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/program/run_korva.h"
#include "tests/support/golden.h"
#include "tests/support/snapshot.h"

namespace startup_test {

const char* const kUsage =
    "\n"
    "----------------------------------\n"
    "KORVA v1.1a Command Line Arguments\n"
    "----------------------------------\n"
    "\n"
    "         format: korva [-arg] [-arg] [-arg]...\n"
    "\n"
    "-?       display this screen\n"
    "\n"
    "-i[xx]   override MPU401 IRQ (default=2)\n"
    "-p[xxx]  override MPU401 port address (default=330h)\n"
    "\n"
    "-q       silent mode\n"
    "-pc      force PC speaker\n"
    "-mpu     force Roland MPU401\n"
    "-sb      force Sound Blaster\n"
    "-gus     force UltraSound driver\n"
    "-vmp     force Voyetra VMP driver\n"
    "\n"
    "-x[xxxx] use extended(XMS) memory for program overlays\n"
    "-e       use expanded memory for program overlays\n"
    "\n";

TEST(Startup, UsageTextOpensNothingAndEndsWithStatusZero) {
    KorvaRunner korva("usage");
    // A window that could not open would print its error: -? must not get that far.
    KorvaRun run =
        korva.run({"-q", "-?"}, "", {"KORVA_VIDEO=window", "DISPLAY=", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(run.output, kUsage);
    EXPECT_EQ(run.exitStatus, 0);
}

TEST(Startup, UnrecognizedArgumentsAreReportedAndStartUpGoesOn) {
    KorvaRunner korva("unrecognized");
    // Each unrecognized argument holds start-up for a second; the start-up picture follows.
    KorvaRun run = korva.run({"song.pno", "Q"}, "wait 3000\nsnapshot start.png\nwait 3000\nend\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("unrecognized command Q...\nunrecognized command song.pno...\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("KORVA v1.1a - "), std::string::npos) << run.output;
    EXPECT_TRUE(matchesGolden(Snapshot(korva.folder() / "start.png"), "start-up-picture"));
}

TEST(Startup, FirstRunAsksBeforeMakingTheKeyboardPictures) {
    // The first run that made the keyboard pictures for every program test showed what it was
    // about to do and waited for a key.
    EXPECT_TRUE(
        matchesGolden(Snapshot(keyboardPictureFolder() / "installer.png"), "piano-installer"));
    // A key pressed while it worked asked whether to abort.
    EXPECT_TRUE(matchesGolden(Snapshot(keyboardPictureFolder() / "abort-question.png"),
                              "piano-installer-abort-question"));
}

TEST(Startup, NoDisplayEndsWithTheSurfaceErrorText) {
    KorvaRunner korva("nodisplay");
    KorvaRun run = korva.run(
        {}, "", {"KORVA_VIDEO=window", "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("display"), std::string::npos) << run.output;
}

TEST(Startup, ScriptThatRunsOutEndsAfterIdleTime) {
    KorvaRunner korva("idle");
    KorvaRun run = korva.run({}, "wait 100\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("KORVA v1.1a - "), std::string::npos) << run.output;
}

TEST(Startup, TerminationSignalShutsDownInOrder) {
    KorvaRunner korva("sigterm");
    // The program waits on the real clock until the signal arrives.
    KorvaRun run = korva.run({}, "", {"KORVA_CLOCK=real", "KORVA_SCRIPT="},
                             "timeout --preserve-status -s TERM 3");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("KORVA v1.1a - "), std::string::npos) << run.output;
}

struct SettingCase {
    std::vector<std::string> env;
    const char* line;  // the one line on standard error
};

class UnusableSetting : public ::testing::TestWithParam<SettingCase> {};

void PrintTo(const SettingCase& c, std::ostream* out) {
    *out << c.line;
}

TEST_P(UnusableSetting, IsNamedOnceOnStandardErrorWithWhatWasDoneInstead) {
    const SettingCase& c = GetParam();
    KorvaRunner korva("setting");
    std::filesystem::create_directories(korva.folder());
    std::ofstream(korva.folder() / "notes.txt") << "not a SoundFont\n";
    KorvaRun run = korva.run({"-q"}, "wait 100\nend\n", c.env);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errors, std::string(c.line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnusableSetting,
    ::testing::Values(
        SettingCase{{"KORVA_AUDIO=wave:x.wav"},
                    "KORVA_AUDIO=wave:x.wav: not sdl, wav:FILE or none; sdl instead"},
        SettingCase{{"KORVA_AUDIO=sdl", "SDL_AUDIODRIVER=no-such-driver"},
                    "KORVA_AUDIO=sdl: no sound card could be opened; no audio output, so the "
                    "synthesisers are absent (KORVA_AUDIO=wav:FILE records instead)"},
        SettingCase{{"KORVA_AUDIO=wav:no/such/folder/x.wav"},
                    "KORVA_AUDIO=wav:no/such/folder/x.wav: cannot write no/such/folder/x.wav; no "
                    "audio output instead"},
        SettingCase{{"KORVA_MIDI_LOG=no/such/folder/x.mid"},
                    "KORVA_MIDI_LOG=no/such/folder/x.mid: cannot write there; MIDI is not logged"},
        SettingCase{{"KORVA_MIDI=alsa-seq"},
                    "KORVA_MIDI=alsa-seq: not alsa, loop or none; alsa instead"},
        SettingCase{
            {"KORVA_AUDIO=wav:x.wav", "KORVA_SOUNDFONT=notes.txt"},
            "KORVA_SOUNDFONT=notes.txt: not a readable SoundFont; the UltraSound is absent"}));

struct DeviceCase {
    std::vector<std::string> args;
    std::vector<std::string> machine;  // what the machine has
    const char* printed;
};

class StartupDevice : public ::testing::TestWithParam<DeviceCase> {};

void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.printed;
}

TEST_P(StartupDevice, OpensTheForcedOrFirstFoundDeviceAndSaysWhichOne) {
    const DeviceCase& c = GetParam();
    KorvaRunner korva("device");
    // The MPU-401 takes half a second to start; the run ends during the start-up picture.
    KorvaRun run = korva.run(c.args, "wait 2000\nend\n", c.machine);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output.substr(0, run.output.find("KORVA v1.1a")), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, StartupDevice,
    ::testing::Values(
        // No sound hardware, no options: the PC speaker.
        DeviceCase{{}, {}, "PC speaker found...\n"},
        // A forced device that is missing says so, then detection goes on.
        DeviceCase{{"-mpu"}, {}, "MPU401 not found...\nPC speaker found...\n"},
        DeviceCase{{"-sb"}, {}, "Sound Blaster not found...\nPC speaker found...\n"},
        // The leftmost device option wins.
        DeviceCase{{"-q", "-pc"}, {}, "Quiet mode found...\n"},
        // A MIDI connection makes the MPU-401 answer, at the port the command line names.
        DeviceCase{{"-mpu", "-p300", "-i5"}, {"KORVA_MIDI=loop"}, "MPU401 found...\n"},
        // Detection prefers the VMP driver to the MPU-401, and sound cards to both.
        DeviceCase{{}, {"KORVA_MIDI=loop"}, "Voyetra VMP driver found...\n"},
        DeviceCase{{"-sb"}, {"KORVA_AUDIO=wav:out.wav"}, "Sound Blaster found...\n"}));

}  // namespace startup_test
