/*
 * Plays the speaker's tone as a square wave in the mixer. The tone is kept twice: setOn and
 * setHertz hold what the program asked for, under setLock, while on_ and hertz_ change only when
 * the queued change is applied.
 */
#include "platform/host/devices/pc_speaker.h"

#include <cstring>
#include <mutex>

#include "platform/host/audio/mixer.h"
#include "platform/test_doubles.h"

namespace platform {
namespace {

class SpeakerVoice final : public AudioSource {
  public:
    // The tone as the program last set it (the rendering side may still be before it).
    std::mutex setLock;
    bool setOn = false;
    double setHertz = 0;

    void render(float* out, int frames) override {
        // Tones at 22050 Hz, half the sample rate, or above cannot be represented and stay silent.
        if (!on_ || hertz_ <= 0 || hertz_ >= kAudioRate / 2) return;
        double step = hertz_ / kAudioRate;
        for (int i = 0; i < frames; ++i) {
            float v = phase_ < 0.5 ? kLevel : -kLevel;
            out[2 * i] += v;
            out[2 * i + 1] += v;
            // At 441 Hz the step is 0.01, so 50 samples high alternate with 50 low. Subtracting 1
            // instead of zeroing keeps the remainder, and with it the average pitch.
            phase_ += step;
            if (phase_ >= 1.0) phase_ -= 1.0;
        }
    }

    void apply(const SourceChange& change) override {
        on_ = change.bytes[0] != 0;
        // Copied bytewise, as the double starts at offset 1 and is unaligned. phase_ is left
        // alone, so a new pitch continues the wave where it was.
        std::memcpy(&hertz_, change.bytes + 1, sizeof hertz_);
    }

  private:
    static constexpr float kLevel = 0.15f;
    bool on_ = false;
    double hertz_ = 0;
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
    {
        std::lock_guard guard(v.setLock);
        v.setOn = on;
        v.setHertz = hertz;
    }
    SourceChange change;
    change.bytes[0] = on ? 1 : 0;
    std::memcpy(change.bytes + 1, &hertz, sizeof hertz);
    v.change(change);
}

// Reports the last tone set, which may not be heard yet.
PcSpeakerState pcSpeakerState() {
    SpeakerVoice& v = voice();
    std::lock_guard guard(v.setLock);
    return {v.setOn, v.setHertz};
}

}  // namespace platform
