// The one place where the machine reads its settings from the host environment.
#include "platform/machine_settings.h"

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

// An unset variable and an empty one both give "", so a std::string is never built from a null
// pointer.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Guards both the pointer and the record it points to.
std::mutex settingsLock;
// Never freed: services may read it from exit handlers.
MachineSettings* current = nullptr;

}  // namespace

MachineSettings machineSettingsFromEnvironment() {
    MachineSettings s;
    s.video = env("KORVA_VIDEO");
    s.script = env("KORVA_SCRIPT");
    s.clock = env("KORVA_CLOCK");
    s.farHeapKb = env("KORVA_FAR_HEAP_KB");
    s.driveC = env("KORVA_DRIVE_C");
    s.diskFreeKb = env("KORVA_DISK_FREE_KB");
    s.mouse = env("KORVA_MOUSE");
    s.audio = env("KORVA_AUDIO");
    s.midi = env("KORVA_MIDI");
    s.midiLog = env("KORVA_MIDI_LOG");
    s.soundFont = env("KORVA_SOUNDFONT");
    s.audioLatencyMs = env("KORVA_AUDIO_LATENCY_MS");
    return s;
}

MachineSettings machineSettings() {
    std::lock_guard<std::mutex> guard(settingsLock);
    if (current == nullptr) current = new MachineSettings(machineSettingsFromEnvironment());
    return *current;
}

void setMachineSettings(const MachineSettings& settings) {
    // If this comes before the first read, the record starts from these settings and
    // machineSettings() no longer consults the environment.
    std::lock_guard<std::mutex> guard(settingsLock);
    if (current == nullptr) {
        current = new MachineSettings(settings);
    } else {
        *current = settings;
    }
}

void setMachineSetting(std::string MachineSettings::*field, const std::string& value) {
    std::lock_guard<std::mutex> guard(settingsLock);
    // The whole record is loaded first, so that replacing one field early does not leave the
    // others empty.
    if (current == nullptr) current = new MachineSettings(machineSettingsFromEnvironment());
    current->*field = value;
}

ScopedMachineSetting::ScopedMachineSetting(std::string MachineSettings::*field,
                                           const std::string& value)
    : field_(field) {
    // The constructor and the destructor each work on a copy of the whole record and store it back
    // with one field changed.
    MachineSettings settings = machineSettings();
    old_ = settings.*field_;
    settings.*field_ = value;
    setMachineSettings(settings);
}

ScopedMachineSetting::~ScopedMachineSetting() {
    // Reads the record afresh, so changes made to other fields during the object's life survive.
    // Scopes on the same field must end in reverse order, or an inner value comes back.
    MachineSettings settings = machineSettings();
    settings.*field_ = old_;
    setMachineSettings(settings);
}

}  // namespace platform
