// The audio mixer: the sound-making cards (PC speaker, OPL, wavetable) add their voices into one
// 44.1 kHz stereo stream that goes to SDL audio, a WAV file, or nowhere.
//
// Sinks pull: SDL from its callback (small buffers), the WAV sink by machine time (a render
// thread on the real clock, the clock's advance on the virtual clock). A source changes its
// state only inside a MixerChange, which first brings a WAV recording up to the present, so a
// note starts in the file at the machine time it was played.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

constexpr int kAudioRate = 44100;

class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Adds frames of interleaved stereo into out (the mixer's lock is held).
    virtual void render(float* out, int frames) = 0;
};

void mixerAddSource(AudioSource* source);
void mixerRemoveSource(AudioSource* source);

// Holds the mixer while a source changes state.
class MixerChange {
  public:
    MixerChange();
    ~MixerChange();
    MixerChange(const MixerChange&) = delete;
    MixerChange& operator=(const MixerChange&) = delete;
};

// Opens the sink: "sdl", "wav:FILE" or "none". Returns false (and uses no sink) when it
// cannot: no sound card, a file that cannot be written.
bool openAudio(const std::string& setting);
void closeAudio();
// Whether sound goes anywhere (a card that makes sound is useless without it).
bool audioPresent();

// WAV sink: renders everything up to this machine time.
void audioRenderTo(uint64_t micros);
// Pulls frames from all sources into 16-bit interleaved stereo (SDL's callback, benchmarks).
void mixerRender(int16_t* out, int frames);

}  // namespace platform
