// The audio mixer: the sound-making cards (PC speaker, OPL, wavetable) add their voices into one
// 44.1 kHz stereo stream that goes to SDL audio, a WAV file, or nowhere.
//
// Sinks pull: SDL from its callback (small blocks), the WAV sink by machine time (a render
// thread on the real clock, the clock's advance on the virtual clock). A source's state changes
// only on the rendering side: the program hands each change to the source's queue with the
// machine time it was made (eventMicros) plus the output latency, and the mixer applies it at
// that sample of the block it renders. Neither side waits for the other: the queue is a
// single-reader ring, and writers on the program's threads queue one at a time among themselves.
// Without a sink, changes apply at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

constexpr int kAudioRate = 44100;
// Between an event's machine time and its sound on the real clock, unless KORVA_AUDIO_LATENCY_MS
// says otherwise; on the virtual clock there is none.
constexpr int kDefaultAudioLatencyMs = 15;
constexpr int kMaxAudioLatencyMs = 500;

// One change of a source's state; what kind and bytes mean is the source's own.
struct SourceChange {
    uint64_t due = 0;  // machine time of its sample (filled in when queued)
    uint8_t kind = 0;
    uint8_t count = 0;
    uint8_t bytes[22] = {};
};

class AudioSource {
  public:
    AudioSource() = default;
    virtual ~AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Rendering side: adds frames of interleaved stereo into out.
    virtual void render(float* out, int frames) = 0;
    // Rendering side: one change, at the sample where it is due.
    virtual void apply(const SourceChange& change) = 0;

    // Program side: queues a change, heard at the machine time it is made plus the latency
    // (all changes inside one MixerChange at the same moment). Without a sink it applies now.
    void change(SourceChange change);

    // Rendering side: the next queued change, if any.
    const SourceChange* nextChange() const;
    void dropChange();
    // With the sink closing: everything queued, applied now.
    void applyQueued();

  private:
    static constexpr uint32_t kCapacity = 4096;  // a power of two
    std::mutex writers_;
    std::atomic<uint32_t> head_{0};  // next to read
    std::atomic<uint32_t> tail_{0};  // next to write
    SourceChange ring_[kCapacity];
};

void mixerAddSource(AudioSource* source);
void mixerRemoveSource(AudioSource* source);

// The changes queued on this thread while a moment is held are heard at the same moment, the
// time of the first of them (the writes of one FM note, for example; and all that the program
// writes with interrupts disabled, as a few port writes take no time on the machine). Holds no
// lock; holds nest.
void holdMixerMoment();
void releaseMixerMoment();

class MixerChange {
  public:
    MixerChange() { holdMixerMoment(); }
    ~MixerChange() { releaseMixerMoment(); }
    MixerChange(const MixerChange&) = delete;
    MixerChange& operator=(const MixerChange&) = delete;
};

// Opens the sink: "sdl", "wav:FILE" or "none". Returns false (and uses no sink) when it
// cannot: no sound card, a file that cannot be written.
bool openAudio(const std::string& setting);
void closeAudio();
// Whether sound goes anywhere (a card that makes sound is useless without it).
bool audioPresent();
// The output latency: milliseconds between an event's machine time and its sound (0 on the
// virtual clock). Set when the sink opens; out-of-range values are clamped.
void setAudioLatencyMs(int ms);
uint64_t audioLatencyMicros();

// The machine time of the recording's first sample (WAV sink; benchmarks find onsets with it).
uint64_t audioStreamStartMicros();
// WAV sink: renders everything up to this machine time.
void audioRenderTo(uint64_t micros);
// Pulls frames from all sources into 16-bit interleaved stereo (SDL's callback, benchmarks).
void mixerRender(int16_t* out, int frames);

}  // namespace platform
