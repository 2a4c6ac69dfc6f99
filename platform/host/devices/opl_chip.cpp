#include "platform/host/devices/opl_chip.h"

#include <adplug/temuopl.h>

#include <vector>

#include "platform/host/audio/mixer.h"

namespace platform {

struct OplChip::Voice final : AudioSource {
    CTemuopl opl{kAudioRate, true, false};
    std::vector<short> mono;

    void render(float* out, int frames) override {
        mono.resize(static_cast<size_t>(frames));
        opl.update(mono.data(), frames);
        for (int i = 0; i < frames; ++i) {
            float v = mono[i] * (0.5f / 32768.0f);
            out[2 * i] += v;
            out[2 * i + 1] += v;
        }
    }
};

OplChip::OplChip() : voice_(std::make_unique<Voice>()) {
    voice_->opl.init();
    mixerAddSource(voice_.get());
}

OplChip::~OplChip() {
    mixerRemoveSource(voice_.get());
}

void OplChip::write(int reg, int value) {
    voice_->opl.write(reg & 0xFF, value & 0xFF);
}

void OplChip::reset() {
    MixerChange change;
    voice_->opl.init();
}

OplChip& oplChip() {
    static OplChip* chip = new OplChip;
    return *chip;
}

}  // namespace platform
