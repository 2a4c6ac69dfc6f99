/*
 * Checks the two stages of the settings: the plain reader, which looks at the environment on each
 * call, and the shared record, which is filled once and then changes only through the setters. The
 * first test sets and clears each variable around direct calls of the reader, so it does not touch
 * the record. The second changes the environment behind a loaded record and then overrides one
 * field for a scope.
 */
#include "platform/machine_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace platform {
namespace machine_settings_test {

// Each variable lands in its own field.
TEST(MachineSettings, EachEnvironmentVariableFillsItsField) {
    struct Case {
        const char* variable;
        std::string MachineSettings::*field;
    };
    const Case cases[] = {
        {"KORVA_VIDEO", &MachineSettings::video},
        {"KORVA_SCRIPT", &MachineSettings::script},
        {"KORVA_CLOCK", &MachineSettings::clock},
        {"KORVA_FAR_HEAP_KB", &MachineSettings::farHeapKb},
        {"KORVA_DRIVE_C", &MachineSettings::driveC},
        {"KORVA_DISK_FREE_KB", &MachineSettings::diskFreeKb},
        {"KORVA_MOUSE", &MachineSettings::mouse},
        {"KORVA_AUDIO", &MachineSettings::audio},
        {"KORVA_MIDI", &MachineSettings::midi},
        {"KORVA_MIDI_LOG", &MachineSettings::midiLog},
        {"KORVA_SOUNDFONT", &MachineSettings::soundFont},
        {"KORVA_AUDIO_LATENCY_MS", &MachineSettings::audioLatencyMs},
    };
    for (const Case& c : cases) {
        const char* old = getenv(c.variable);
        // Copied at once, because setenv and unsetenv may invalidate the text getenv points to;
        // afterwards the old pointer only tells whether the variable was set.
        const std::string kept = old ? old : "";
        setenv(c.variable, "marker-value", 1);
        MachineSettings read = machineSettingsFromEnvironment();
        EXPECT_EQ(read.*c.field, "marker-value") << c.variable;
        unsetenv(c.variable);
        EXPECT_EQ(machineSettingsFromEnvironment().*c.field, "") << c.variable;
        if (old) setenv(c.variable, kept.c_str(), 1);
    }
}

// The record is read once; a later change of the environment does not reach the services, a
// replaced setting does, and a scoped one comes back.
TEST(MachineSettings, TheRecordIsReadOnceAndReplacedOnlyOnPurpose) {
    // This call loads the record if nothing has yet, so the setenv below comes too late to reach
    // it.
    const std::string before = machineSettings().mouse;
    // Picks a value that differs from the record's, or the next check would prove nothing.
    setenv("KORVA_MOUSE", before == "none" ? "present" : "none", 1);
    EXPECT_EQ(machineSettings().mouse, before);
    {
        ScopedMachineSetting mouse(&MachineSettings::mouse, "scoped");
        EXPECT_EQ(machineSettings().mouse, "scoped");
        EXPECT_EQ(machineSettings().video, machineSettingsFromEnvironment().video);
    }
    EXPECT_EQ(machineSettings().mouse, before);
    unsetenv("KORVA_MOUSE");
}

}  // namespace machine_settings_test
}  // namespace platform
