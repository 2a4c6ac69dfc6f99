// Building the machine: controllers, timer, BIOS vectors, cards and their host back ends.
#include "platform/machine_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/host/audio/mixer.h"
#include "platform/host/devices/mpu401.h"
#include "platform/host/devices/sound_blaster.h"
#include "platform/host/devices/ultramid.h"
#include "platform/host/devices/vmp.h"
#include "platform/host/machine_internal.h"
#include "platform/host/midi_host/midi_host.h"
#include "platform/host/midi_host/midi_log.h"
#include "platform/machine.h"
#include "platform/machine_settings.h"

namespace platform {
namespace {

// The configuration of the latest build; teardown() still needs its SoundFont path.
MachineConfig current;
// True while there are cards and back ends to close, so a second teardown() does nothing.
bool built = false;

// The BIOS's handlers of the hardware interrupts only acknowledge them.
void masterEoi() {
    outPort(0x20, 0x20);
}
void slaveEoi() {
    outPort(0xA0, 0x20);
    outPort(0x20, 0x20);
}

// Lets the timer raise each IRQ 0 that has fallen due by the new virtual time.
void clockAdvanced(uint64_t now) {
    pitStepVirtual(now);
}

// A RIFF file of form "sfbk": what FluidSynth can load (anything else it refuses loudly).
bool isSoundFont(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[12] = {};
    bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    // Bytes 4 to 7 hold the RIFF chunk's size and are not compared. A file shorter than 12 bytes
    // has already failed the read.
    return ok && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

std::string orDefault(const std::string& value, const char* fallback) {
    return value.empty() ? fallback : value;
}

// Puts controllers, ports and vectors in place first, then opens the back ends, and last plugs the
// cards, whose presence depends on what could be opened. Back ends of an earlier build must be
// closed beforehand by teardown(). A failure adds a line to the result and the build goes on.
std::vector<std::string> build(const MachineConfig& config) {
    std::vector<std::string> problems;
    current = config;
    resetPic();
    resetPit();
    // On a rebuild the ranges are still plugged; removing them keeps the port map from growing
    // each time.
    unplugPorts(&picPorts());
    unplugPorts(&pitPorts());
    plugPorts(0x20, 2, &picPorts());
    plugPorts(0xA0, 2, &picPorts());
    plugPorts(0x40, 4, &pitPorts());
    plugPorts(0x61, 1, &pitPorts());
    // Clears handlers left from before the rebuild, then gives the sixteen hardware interrupts
    // their BIOS handlers.
    for (int n = 0; n < 256; ++n) setVector(n, FarVector{});
    for (int irq = 0; irq < 16; ++irq) setVector(irqVector(irq), irq < 8 ? masterEoi : slaveEoi);
    setClockAdvanceHook(clockAdvanced);

    setAudioLatencyMs(config.audioLatencyMs);
    bool audio = openAudio(config.audio);
    // rfind with position 0 is a prefix test; substr(4) below is then the file name after "wav:".
    if (!audio && config.audio.rfind("wav:", 0) == 0) {
        problems.push_back("KORVA_AUDIO=" + config.audio + ": cannot write " +
                           config.audio.substr(4) + "; no audio output instead");
    } else if (!audio && config.audio != "none") {
        problems.push_back("KORVA_AUDIO=" + config.audio +
                           ": no sound card could be opened; no audio output, so the "
                           "synthesisers are absent (KORVA_AUDIO=wav:FILE records instead)");
    }
    bool midi = openMidiHost(config.midi);
    if (!config.midiLog.empty() && !openMidiLog(config.midiLog)) {
        problems.push_back("KORVA_MIDI_LOG=" + config.midiLog +
                           ": cannot write there; MIDI is not logged");
    }
    bool soundFont = isSoundFont(config.soundFont);
    // Only a SoundFont path that differs from the default is reported; a missing default file just
    // leaves the UltraSound out.
    if (!soundFont && config.soundFont != MachineConfig{}.soundFont) {
        problems.push_back("KORVA_SOUNDFONT=" + config.soundFont +
                           ": not a readable SoundFont; the UltraSound is absent");
    }
    plugSoundBlaster(audio);
    installUltramid(audio && soundFont, config.soundFont);
    installVmp(midi);
    // Set on every build, so a port or IRQ chosen since the last one does not carry over.
    setMpu401Resources(0x330, 2);
    plugMpu401(midi);
    built = true;
    return problems;
}

// Takes the cards out before closing the log, the MIDI host and the audio output they send to.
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

// Set while this thread builds: a call of ensureMachine() from inside the build then returns at
// once instead of entering call_once again, which would deadlock. It is per thread, so other
// threads still wait for the first build to finish.
thread_local bool building = false;

}  // namespace

MachineConfig machineConfigFromSettings(std::vector<std::string>* problems) {
    const MachineSettings settings = machineSettings();
    MachineConfig config;
    config.audio = orDefault(settings.audio, "sdl");
    config.midi = orDefault(settings.midi, "alsa");
    if (config.audio != "sdl" && config.audio != "none" && config.audio.rfind("wav:", 0) != 0) {
        if (problems) {
            problems->push_back("KORVA_AUDIO=" + config.audio +
                                ": not sdl, wav:FILE or none; sdl instead");
        }
        config.audio = "sdl";
    }
    if (config.midi != "alsa" && config.midi != "loop" && config.midi != "none") {
        if (problems) {
            problems->push_back("KORVA_MIDI=" + config.midi +
                                ": not alsa, loop or none; alsa instead");
        }
        config.midi = "alsa";
    }
    config.midiLog = settings.midiLog;
    config.soundFont = orDefault(settings.soundFont, config.soundFont.c_str());
    if (!settings.audioLatencyMs.empty()) {
        char* end = nullptr;
        long ms = std::strtol(settings.audioLatencyMs.c_str(), &end, 10);
        // Refuses trailing text ("15ms" stops at the m), text without digits, and values out of
        // range. A number too long for a long comes back as the largest or smallest long and fails
        // the range test.
        if (*end != '\0' || end == settings.audioLatencyMs.c_str() || ms < 0 ||
            ms > kMaxAudioLatencyMs) {
            if (problems) {
                problems->push_back("KORVA_AUDIO_LATENCY_MS=" + settings.audioLatencyMs +
                                    ": not a number of milliseconds from 0 to " +
                                    std::to_string(kMaxAudioLatencyMs) + "; " +
                                    std::to_string(config.audioLatencyMs) + " instead");
            }
        } else {
            config.audioLatencyMs = static_cast<int>(ms);
        }
    }
    return config;
}

void ensureMachine() {
    static std::once_flag once;
    if (building) return;
    std::call_once(once, [] {
        building = true;
        std::vector<std::string> problems;
        MachineConfig config = machineConfigFromSettings(&problems);
        for (const std::string& line : build(config)) problems.push_back(line);
        for (const std::string& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
        // Registered after the build has created the controller and timer objects, so at exit it
        // runs before their destructors and the timer thread is joined while they still exist.
        std::atexit(shutdownMachine);
        building = false;
    });
}

std::vector<std::string> configureMachine(const MachineConfig& config) {
    // Uses up the one build from the environment first; otherwise a later port access would run it
    // over this configuration.
    ensureMachine();
    building = true;
    teardown();
    std::vector<std::string> problems = build(config);
    building = false;
    return problems;
}

// The reference is to the live record, so its contents change with the next configureMachine().
const MachineConfig& machineConfig() {
    ensureMachine();
    return current;
}

void shutdownMachine() {
    // Joined first, so that the thread raises no more timer interrupts while the cards are being
    // removed.
    stopTimerThread();
    teardown();
}

}  // namespace platform
