// Which virtual cards the machine has and what they are connected to. Built at first use from
// the machine's settings (machine_settings.h: KORVA_AUDIO, KORVA_MIDI, KORVA_MIDI_LOG,
// KORVA_SOUNDFONT); tests and tools may rebuild the machine with another configuration.
//
// A card is present only when its back end works: the Sound Blaster (OPL) and the UltraSound
// (wavetable, also needing the SoundFont file) when audio goes somewhere; the MPU-401 and the
// VMP driver when a host MIDI connection exists. The PC speaker is always there.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct MachineConfig {
    std::string audio = "none";  // "sdl", "wav:FILE" or "none"
    std::string midi = "none";   // "alsa", "loop" or "none"
    std::string midiLog;         // a Standard MIDI File of everything sent, or empty
    std::string soundFont = "/usr/share/sounds/sf2/default-GM.sf2";
    int audioLatencyMs = 15;  // between an event's machine time and its sound or delivery
};

// A value that is not understood is replaced by the default, with a line in `problems`.
MachineConfig machineConfigFromSettings(std::vector<std::string>* problems = nullptr);
// Closes the current back ends and cards, then builds them anew (interrupt controllers and
// timer back to their start-up state, vectors to the BIOS's). Returns one line for each
// setting that could not be honoured, saying what was done instead (the machine built from the
// environment prints them on standard error).
std::vector<std::string> configureMachine(const MachineConfig& config);
const MachineConfig& machineConfig();
// Ends everything at exit: the WAV file and the MIDI log are completed here.
void shutdownMachine();

}  // namespace platform
