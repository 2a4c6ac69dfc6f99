// The machine's settings: which back end, or which test double, stands behind each service.
// One record, read from the environment when first asked for; each service reads its setting
// from it when it starts (the clock, the far heap and the mouse at first use, the display when
// it opens, drive C: at every DOS call, the sound and MIDI cards when the machine is built).
// Tests and tools replace the record before the service starts. platform/README.md lists them.
#pragma once

#include <string>

namespace platform {

struct MachineSettings {
    std::string video;           // KORVA_VIDEO: "window", "headless", or "" (a window when the host
                                 // has a display)
    std::string script;          // KORVA_SCRIPT: an input script file, or ""
    std::string clock;           // KORVA_CLOCK: "virtual", or "" (the real clock)
    std::string farHeapKb;       // KORVA_FAR_HEAP_KB: the far heap's budget in KB, or "" (default)
    std::string driveC;          // KORVA_DRIVE_C: the host folder of drive C:, or "" (the root)
    std::string diskFreeKb;      // KORVA_DISK_FREE_KB: the most free disk space reported, in KB,
                                 // for a nearly full disk; or "" (what the disk has)
    std::string mouse;           // KORVA_MOUSE: "none" for a PC without a mouse
    std::string audio;           // KORVA_AUDIO: "sdl", "wav:FILE", "none", or "" (sdl)
    std::string midi;            // KORVA_MIDI: "alsa", "loop", "none", or "" (alsa)
    std::string midiLog;         // KORVA_MIDI_LOG: a Standard MIDI File of everything sent, or ""
    std::string soundFont;       // KORVA_SOUNDFONT: the UltraSound's SoundFont, or "" (default)
    std::string audioLatencyMs;  // KORVA_AUDIO_LATENCY_MS: milliseconds between an event and
                                 // its sound and external MIDI on the real clock, or "" (15)
};

MachineSettings machineSettingsFromEnvironment();
// The record (a copy: another thread may replace it meanwhile).
MachineSettings machineSettings();
void setMachineSettings(const MachineSettings& settings);
// Replaces one setting, for example setMachineSetting(&MachineSettings::video, "headless").
void setMachineSetting(std::string MachineSettings::*field, const std::string& value);

// Tests: one setting replaced for the life of the object, for example
//   ScopedMachineSetting drive(&MachineSettings::driveC, folder);
class ScopedMachineSetting {
  public:
    ScopedMachineSetting(std::string MachineSettings::*field, const std::string& value);
    ~ScopedMachineSetting();
    ScopedMachineSetting(const ScopedMachineSetting&) = delete;
    ScopedMachineSetting& operator=(const ScopedMachineSetting&) = delete;

  private:
    std::string MachineSettings::*field_;
    std::string old_;
};

}  // namespace platform
