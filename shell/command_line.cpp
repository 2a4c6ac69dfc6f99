/*
 * Turns the command-line arguments into the sound device code and the MPU-401 settings.
 * parseCommandLine compares each argument with the device table, then lets dashOption try it, and
 * reports what neither accepts. Results go straight into global variables, so a value set later
 * replaces an earlier one.
 */
#include "shell/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "shell/program_state.h"
#include "sound/sound_driver.h"
#include "ui/graphics.h"

namespace {

struct DeviceOption {
    const char* text;
    SoundDeviceType code;
};
constexpr DeviceOption kDeviceOptions[] = {
    {"-q", SoundDeviceType::Quiet},        {"-pc", SoundDeviceType::PcSpeaker},
    {"-mpu", SoundDeviceType::Mpu401},     {"-sb", SoundDeviceType::SoundBlaster},
    {"-gus", SoundDeviceType::UltraSound}, {"-vmp", SoundDeviceType::VoyetraVmp},
};

void unrecognized(const char* argument) {
    platform::dosWriteConsole(("unrecognized command " + std::string(argument) + "...\n").c_str());
    platform::delayMs(1000);
}

// True when the option was one of the dash-letter options.
bool dashOption(const char* argument) {
    // A lone "-" has no option letter and ends up reported as unrecognized.
    if (std::strlen(argument) < 2 || argument[0] != '-') return false;
    const char* rest = argument + 2;
    switch (argument[1]) {
        case '?':
            printUsage();
            // Arguments to the right of "-?" have already been handled by now; those to its left
            // are not reached.
            abortProgram("");
        case 'e':
            // Overlays stay in memory in this build: nothing to ask for.
            return true;
        case 'i':
            // The number is decimal, and text that is not a number gives 0. A bare "-i" leaves
            // mpuIrq alone.
            if (*rest != '\0') mpuIrq = static_cast<int16_t>(std::atoi(rest));
            return true;
        case 'p':
            // The cast keeps 16 bits, so "-p12330" sets 0x2330.
            if (*rest != '\0') mpuPort = static_cast<int16_t>(parseHex(rest));
            return true;
        case 'x':
            return true;
        default:
            return false;
    }
}

}  // namespace

void printUsage() {
    static const char* const lines[] = {
        "",
        "----------------------------------",
        "KORVA v1.1a Command Line Arguments",
        "----------------------------------",
        "",
        "         format: korva [-arg] [-arg] [-arg]...",
        "",
        "-?       display this screen",
        "",
        "-i[xx]   override MPU401 IRQ (default=2)",
        "-p[xxx]  override MPU401 port address (default=330h)",
        "",
        "-q       silent mode",
        "-pc      force PC speaker",
        "-mpu     force Roland MPU401",
        "-sb      force Sound Blaster",
        "-gus     force UltraSound driver",
        "-vmp     force Voyetra VMP driver",
        "",
        "-x[xxxx] use extended(XMS) memory for program overlays",
        "-e       use expanded memory for program overlays",
    };
    for (const char* line : lines) {
        platform::dosWriteConsole(line);
        platform::dosWriteConsole("\n");
    }
}

void parseCommandLine(int argc, const char* const* argv) {
    // argv[0] is the program name and is skipped. Going backwards also makes the leftmost of
    // repeated -i or -p values win: "-i5 -i7" leaves 5.
    for (int i = argc - 1; i >= 1; --i) {
        const char* argument = argv[i];
        bool device = false;
        for (const DeviceOption& option : kDeviceOptions) {
            if (std::strcmp(argument, option.text) == 0) {
                soundDeviceCode = static_cast<int16_t>(option.code);
                device = true;
            }
        }
        // The device table must come first: dashOption would read "-pc" as -p with the hexadecimal
        // port C. The comparison is exact and case-sensitive.
        if (device || dashOption(argument)) continue;
        unrecognized(argument);
    }
}
