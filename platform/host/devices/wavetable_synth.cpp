/*
 * Turns MIDI messages into FluidSynth calls and adds the sound to the mixer's output. The public
 * calls wrap each request in a SourceChange for Source, whose apply() carries it out and whose
 * render() produces the audio; only a message too long for a change goes straight to the
 * synthesiser. Until open() succeeds, requests are ignored.
 */
#include "platform/host/devices/wavetable_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <vector>

#include "platform/host/audio/mixer.h"

namespace platform {
namespace {

fluid_synth_t* asSynth(void* p) {
    return static_cast<fluid_synth_t*>(p);
}

void quietLog(int, const char*, void*) {}

}  // namespace

namespace {

enum SynthChange : uint8_t { kMessage, kReleaseAll, kSoundOff };

// Needs at least the status byte, which message() ensures by refusing a count of 0. Missing data
// bytes count as 0.
void play(fluid_synth_t* s, const uint8_t* bytes, std::size_t count) {
    int channel = bytes[0] & 0x0F;
    int d1 = count > 1 ? bytes[1] : 0;
    int d2 = count > 2 ? bytes[2] : 0;
    switch (bytes[0] & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(s, channel, d1);
            break;
        case 0x90:
            // In MIDI a note-on with velocity 0 is a note-off.
            if (d2 == 0) {
                fluid_synth_noteoff(s, channel, d1);
            } else {
                fluid_synth_noteon(s, channel, d1, d2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(s, channel, d1, d2);
            break;
        case 0xB0:
            fluid_synth_cc(s, channel, d1, d2);
            break;
        case 0xC0:
            fluid_synth_program_change(s, channel, d1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(s, channel, d1);
            break;
        case 0xE0:
            // Two 7-bit halves, low one first: 0x00 and 0x40 give 0x2000, the centre position.
            fluid_synth_pitch_bend(s, channel, d1 | (d2 << 7));
            break;
        default:
            // FluidSynth wants the message without its F0 and F7 frame, so a 6-byte message is
            // passed as the 4 bytes between them.
            if (bytes[0] == 0xF0 && count > 2 && bytes[count - 1] == 0xF7) {
                fluid_synth_sysex(s, reinterpret_cast<const char*>(bytes + 1),
                                  static_cast<int>(count - 2), nullptr, nullptr, nullptr, 0);
            }
            break;
    }
}

}  // namespace

// Borrows the synthesiser, which close() deletes only after this source is gone.
struct WavetableSynth::Source final : AudioSource {
    fluid_synth_t* synth;
    std::vector<float> left, right;

    explicit Source(fluid_synth_t* s) : synth(s) {}

    // Once every voice and the reverb's tail have died away, the synthesiser makes silence:
    // it is not asked for it, which would take a few per cent of a core while the program idles.
    static constexpr int kTailFrames = 5 * kAudioRate;
    // Frames rendered in a row with no voice active.
    int silentFrames = 0;

    void apply(const SourceChange& change) override {
        // Needed for sound to return after a long silence: once the limit is reached, render()
        // leaves before it looks at the voices, so only a change can restart it.
        silentFrames = 0;
        switch (change.kind) {
            case kMessage:
                play(synth, change.bytes, change.count);
                break;
            case kReleaseAll:
                // Channel -1 stands for all channels.
                fluid_synth_all_notes_off(synth, -1);
                break;
            case kSoundOff:
                fluid_synth_all_sounds_off(synth, -1);
                break;
            default:
                break;
        }
    }

    void render(float* out, int frames) override {
        if (silentFrames >= kTailFrames) return;
        if (fluid_synth_get_active_voice_count(synth) == 0) {
            silentFrames += frames;
        } else {
            silentFrames = 0;
        }
        left.assign(static_cast<size_t>(frames), 0.0f);
        right.assign(static_cast<size_t>(frames), 0.0f);
        fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1);
        // The two separate channels are interleaved and added, not stored, so what other sources
        // put in the buffer is kept.
        for (int i = 0; i < frames; ++i) {
            out[2 * i] += left[i];
            out[2 * i + 1] += right[i];
        }
    }
};

WavetableSynth::~WavetableSynth() {
    close();
}

bool WavetableSynth::open(const std::string& soundFont) {
    // A second call keeps the SoundFont already loaded.
    if (synth_) return true;
    // Done before anything is created, so a failed load prints nothing either.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, quietLog, nullptr);
    }
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kAudioRate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    // Long system-exclusive messages and activeVoices() reach the synthesiser from the caller's
    // thread, outside the mixer's changes.
    fluid_settings_setint(settings, "synth.threadsafe-api", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        // The synthesiser uses the settings, so it is deleted before them. The members are not yet
        // set, so isOpen() stays false after a failure.
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return false;
    }
    settings_ = settings;
    synth_ = synth;
    source_ = new Source(synth);
    mixerAddSource(source_);
    return true;
}

void WavetableSynth::close() {
    if (!synth_) return;
    // The order matters: the mixer must let go of the source before it is deleted, and the source
    // uses the synthesiser until then.
    mixerRemoveSource(source_);
    delete source_;
    source_ = nullptr;
    delete_fluid_synth(asSynth(synth_));
    delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
    synth_ = settings_ = nullptr;
}

void WavetableSynth::message(const uint8_t* bytes, std::size_t count) {
    if (!synth_ || count == 0) return;
    SourceChange change;
    // This limit also keeps the copy below inside change.bytes.
    if (count > sizeof change.bytes) {
        // A long system-exclusive message: at once (the synthesiser takes it from any thread).
        play(asSynth(synth_), bytes, count);
        return;
    }
    change.kind = kMessage;
    change.count = static_cast<uint8_t>(count);
    std::copy(bytes, bytes + count, change.bytes);
    source_->change(change);
}

void WavetableSynth::releaseAll() {
    if (!synth_) return;
    SourceChange change;
    change.kind = kReleaseAll;
    source_->change(change);
}

void WavetableSynth::allSoundOff() {
    if (!synth_) return;
    SourceChange change;
    change.kind = kSoundOff;
    source_->change(change);
}

int WavetableSynth::activeVoices() {
    if (!synth_) return 0;
    return fluid_synth_get_active_voice_count(asSynth(synth_));
}

WavetableSynth& wavetableSynth() {
    // Never deleted, so the destructor does not run at exit and the mixer's source remains valid.
    static WavetableSynth* synth = new WavetableSynth;
    return *synth;
}

}  // namespace platform
