#include "platform/host/devices/pc_speaker.h"

#include "platform/host/audio/mixer.h"
#include "platform/test_doubles.h"

namespace platform {
namespace {

class SpeakerVoice final : public AudioSource {
  public:
    bool on = false;
    double hertz = 0;

    void render(float* out, int frames) override {
        if (!on || hertz <= 0 || hertz >= kAudioRate / 2) return;
        double step = hertz / kAudioRate;
        for (int i = 0; i < frames; ++i) {
            float v = phase_ < 0.5 ? kLevel : -kLevel;
            out[2 * i] += v;
            out[2 * i + 1] += v;
            phase_ += step;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
    }

  private:
    static constexpr float kLevel = 0.15f;
    double phase_ = 0;
};

SpeakerVoice& voice() {
    static SpeakerVoice* instance = [] {
        auto* v = new SpeakerVoice;
        mixerAddSource(v);
        return v;
    }();
    return *instance;
}

}  // namespace

void pcSpeakerSet(bool on, double hertz) {
    SpeakerVoice& v = voice();
    MixerChange change;
    v.on = on;
    v.hertz = hertz;
}

PcSpeakerState pcSpeakerState() {
    SpeakerVoice& v = voice();
    MixerChange change;
    return {v.on, v.hertz};
}

}  // namespace platform
