/*
 * Checks the command-line parser through its global results and its console output. Each case goes
 * through parse, which resets the globals, runs the parser and returns a snapshot, so cases do not
 * influence each other.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "shell/program_state.h"

namespace command_line_test {

struct Parsed {
    int16_t device, irq, port;
    std::string output;
};

// Puts a program name in front, because the parser skips argv[0]; without it the first argument
// under test would be ignored. The globals start at 0, so a 0 in the result means that the option
// set nothing or set 0.
Parsed parse(std::vector<const char*> args) {
    platform::setClockMode(platform::ClockMode::Virtual);
    soundDeviceCode = mpuIrq = mpuPort = 0;
    args.insert(args.begin(), "korva");
    testing::internal::CaptureStdout();
    parseCommandLine(static_cast<int>(args.size()), args.data());
    return Parsed{soundDeviceCode, mpuIrq, mpuPort, testing::internal::GetCapturedStdout()};
}

TEST(CommandLine, OptionsAndTheirOrder) {
    struct Case {
        std::vector<const char*> args;
        int16_t device, irq, port;
        const char* why;
    } cases[] = {
        {{"-q", "-pc"}, 1, 0, 0, "taken from last to first: the leftmost device wins"},
        {{"-gus", "-sb", "-mpu"}, 6, 0, 0, "the leftmost of three"},
        {{"-vmp"}, 7, 0, 0, "each device option has its code"},
        {{"-i", "-p"}, 0, 0, 0, "bare -i and -p keep the defaults"},
        {{"-i5", "-p300"}, 0, 5, 0x300, "decimal interrupt, hexadecimal port"},
        {{"-p3G0"}, 0, 0, 0, "a port with a non-hex character is 0"},
        {{"-p12330"}, 0, 0, 0x2330, "only the last four hex digits count"},
        {{"-e", "-x", "-x64"}, 0, 0, 0, "the overlay options are accepted"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.device, c.device) << c.why;
        EXPECT_EQ(p.irq, c.irq) << c.why;
        EXPECT_EQ(p.port, c.port) << c.why;
        // Accepted options must stay silent; any output would mean that an argument was reported
        // as unrecognized.
        EXPECT_EQ(p.output, "") << c.why;
    }
}

TEST(CommandLine, UnrecognizedArgumentsArePrintedAndPause) {
    uint64_t before = platform::clockMicros();
    Parsed p = parse({"song.pno", "-Q", "-", "-z", "-SB"});
    // From the last argument to the first, a second's pause each.
    EXPECT_EQ(p.output,
              "unrecognized command -SB...\n"
              "unrecognized command -z...\n"
              "unrecognized command -...\n"
              "unrecognized command -Q...\n"
              "unrecognized command song.pno...\n");
    // Five rejected arguments at 1000 ms each make 5,000,000 microseconds.
    EXPECT_GE(platform::clockMicros() - before, 5000000u);
    // "-Q" and "-SB" differ from the device options only in case, so neither may select a device.
    EXPECT_EQ(p.device, 0);
}

}  // namespace command_line_test
