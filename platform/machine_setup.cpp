// Building the machine: controllers, timer, BIOS vectors, cards and their host back ends.
#include "platform/machine_setup.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/audio/mixer.h"
#include "platform/clock.h"
#include "platform/devices/mpu401.h"
#include "platform/devices/sound_blaster.h"
#include "platform/devices/ultramid.h"
#include "platform/devices/vmp.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/midi_host/midi_host.h"
#include "platform/midi_host/midi_log.h"

namespace platform {
namespace {

MachineConfig current;
bool built = false;

// The BIOS's handlers of the hardware interrupts only acknowledge them.
void masterEoi() {
    outPort(0x20, 0x20);
}
void slaveEoi() {
    outPort(0xA0, 0x20);
    outPort(0x20, 0x20);
}

void clockAdvanced(uint64_t now) {
    pitStepVirtual(now);
}

bool fileReadable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string envOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void build(const MachineConfig& config) {
    current = config;
    resetPic();
    resetPit();
    unplugPorts(&picPorts());
    unplugPorts(&pitPorts());
    plugPorts(0x20, 2, &picPorts());
    plugPorts(0xA0, 2, &picPorts());
    plugPorts(0x40, 4, &pitPorts());
    plugPorts(0x61, 1, &pitPorts());
    for (int n = 0; n < 256; ++n) setVector(n, FarVector{});
    for (int irq = 0; irq < 16; ++irq) setVector(irqVector(irq), irq < 8 ? masterEoi : slaveEoi);
    setClockAdvanceHook(clockAdvanced);

    bool audio = openAudio(config.audio);
    bool midi = openMidiHost(config.midi);
    if (!config.midiLog.empty()) openMidiLog(config.midiLog);
    plugSoundBlaster(audio);
    installUltramid(audio && fileReadable(config.soundFont), config.soundFont);
    installVmp(midi);
    setMpu401Resources(0x330, 2);
    plugMpu401(midi);
    built = true;
}

void teardown() {
    if (!built) return;
    built = false;
    plugMpu401(false);
    installVmp(false);
    installUltramid(false, current.soundFont);
    plugSoundBlaster(false);
    closeMidiLog();
    closeMidiHost();
    closeAudio();
}

thread_local bool building = false;

}  // namespace

MachineConfig machineConfigFromEnvironment() {
    MachineConfig config;
    config.audio = envOr("KORVA_AUDIO", "sdl");
    config.midi = envOr("KORVA_MIDI", "alsa");
    config.midiLog = envOr("KORVA_MIDI_LOG", "");
    config.soundFont = envOr("KORVA_SOUNDFONT", config.soundFont.c_str());
    return config;
}

void ensureMachine() {
    static std::once_flag once;
    if (building) return;
    std::call_once(once, [] {
        building = true;
        build(machineConfigFromEnvironment());
        std::atexit(shutdownMachine);
        building = false;
    });
}

void configureMachine(const MachineConfig& config) {
    ensureMachine();
    building = true;
    teardown();
    build(config);
    building = false;
}

const MachineConfig& machineConfig() {
    ensureMachine();
    return current;
}

void shutdownMachine() {
    stopTimerThread();
    teardown();
}

}  // namespace platform
