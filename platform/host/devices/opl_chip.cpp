/*
 * Passes register writes and resets through the mixer's queue to an AdPlug OPL emulator, which
 * then renders the sound. Once the voice is registered, the emulator is touched only through apply
 * and render, so the program's side needs no lock around it.
 */
#include "platform/host/devices/opl_chip.h"

#include <adplug/temuopl.h>

#include <vector>

#include "platform/host/audio/mixer.h"

namespace platform {

namespace {

enum OplChange : uint8_t { kWrite, kReset };

}  // namespace

struct OplChip::Voice final : AudioSource {
    // 16-bit samples, one channel.
    CTemuopl opl{kAudioRate, true, false};
    std::vector<short> mono;

    void apply(const SourceChange& change) override {
        if (change.kind == kReset) {
            opl.init();
        } else {
            opl.write(change.bytes[0], change.bytes[1]);
        }
    }

    void render(float* out, int frames) override {
        mono.resize(static_cast<size_t>(frames));
        opl.update(mono.data(), frames);
        for (int i = 0; i < frames; ++i) {
            // Half of full scale leaves headroom for the other sources: a sample of 16384 adds
            // 0.25 to each side.
            float v = mono[i] * (0.5f / 32768.0f);
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
    }
};

OplChip::OplChip() : voice_(std::make_unique<Voice>()) {
    // Must come before registering, since the mixer may render the voice from then on.
    voice_->opl.init();
    mixerAddSource(voice_.get());
}

OplChip::~OplChip() {
    // The voice is freed after this body ends, so the mixer has to let go of it here.
    mixerRemoveSource(voice_.get());
}

void OplChip::write(int reg, int value) {
    SourceChange change;
    change.kind = kWrite;
    change.bytes[0] = static_cast<uint8_t>(reg);
    change.bytes[1] = static_cast<uint8_t>(value);
    voice_->change(change);
}

void OplChip::reset() {
    SourceChange change;
    change.kind = kReset;
    voice_->change(change);
}

OplChip& oplChip() {
    static OplChip* chip = new OplChip;
    return *chip;
}

}  // namespace platform
