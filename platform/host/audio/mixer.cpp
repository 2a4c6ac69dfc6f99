// The mixer and its three sinks.
#include "platform/host/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/host/audio/sdl_sink.h"
#include "platform/host/audio/wav_writer.h"

namespace platform {
namespace {

enum class Sink { None, Sdl, Wav };

struct Mixer {
    std::recursive_mutex lock;
    std::vector<AudioSource*> sources;
    std::vector<float> scratch;
    std::atomic<Sink> sink{Sink::None};

    // WAV sink.
    WavWriter wav;
    uint64_t startMicros = 0;
    uint64_t framesWritten = 0;
    std::thread renderThread;
    std::mutex threadLock;
    std::condition_variable threadWake;
    bool threadStop = false;

    void mix(int16_t* out, int frames) {
        scratch.assign(static_cast<size_t>(frames) * 2, 0.0f);
        for (AudioSource* source : sources) source->render(scratch.data(), frames);
        for (int i = 0; i < frames * 2; ++i) {
            float v = std::clamp(scratch[i], -1.0f, 1.0f);
            out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
    }

    void renderTo(uint64_t micros) {
        if (sink.load() != Sink::Wav || micros < startMicros) return;
        uint64_t target = (micros - startMicros) * kAudioRate / 1000000;
        int16_t block[2 * 512];
        while (framesWritten < target) {
            int frames = static_cast<int>(std::min<uint64_t>(512, target - framesWritten));
            mix(block, frames);
            wav.write(block, frames);
            framesWritten += frames;
        }
    }
};

Mixer& mixer() {
    static Mixer* instance = new Mixer;  // outlives the threads that may still pull at exit
    return *instance;
}

void wavThreadLoop() {
    Mixer& m = mixer();
    std::unique_lock guard(m.threadLock);
    while (!m.threadStop) {
        m.threadWake.wait_for(guard, std::chrono::milliseconds(10));
        if (m.threadStop) break;
        if (clockMode() != ClockMode::Real) continue;
        guard.unlock();
        {
            std::lock_guard mix(m.lock);
            m.renderTo(clockMicros());
        }
        guard.lock();
    }
}

}  // namespace

void mixerAddSource(AudioSource* source) {
    Mixer& m = mixer();
    std::lock_guard guard(m.lock);
    m.sources.push_back(source);
}

void mixerRemoveSource(AudioSource* source) {
    Mixer& m = mixer();
    std::lock_guard guard(m.lock);
    std::erase(m.sources, source);
}

MixerChange::MixerChange() {
    Mixer& m = mixer();
    m.lock.lock();
    m.renderTo(clockMicros());
}

MixerChange::~MixerChange() {
    mixer().lock.unlock();
}

bool openAudio(const std::string& setting) {
    closeAudio();
    Mixer& m = mixer();
    if (setting.rfind("wav:", 0) == 0) {
        std::lock_guard guard(m.lock);
        if (!m.wav.open(setting.substr(4), kAudioRate)) return false;
        m.startMicros = clockMicros();
        m.framesWritten = 0;
        m.sink = Sink::Wav;
        m.threadStop = false;
        m.renderThread = std::thread(wavThreadLoop);
        return true;
    }
    if (setting == "sdl") {
        if (!openSdlAudio(kAudioRate)) return false;
        m.sink = Sink::Sdl;
        return true;
    }
    return false;
}

void closeAudio() {
    Mixer& m = mixer();
    Sink was = m.sink.exchange(Sink::None);
    if (was == Sink::Sdl) closeSdlAudio();
    if (was == Sink::Wav) {
        {
            std::lock_guard guard(m.threadLock);
            m.threadStop = true;
            m.threadWake.notify_all();
        }
        if (m.renderThread.joinable()) m.renderThread.join();
        std::lock_guard guard(m.lock);
        m.sink = Sink::Wav;
        m.renderTo(clockMicros());
        m.sink = Sink::None;
        m.wav.close();
    }
}

bool audioPresent() {
    return mixer().sink.load() != Sink::None;
}

void audioRenderTo(uint64_t micros) {
    Mixer& m = mixer();
    if (m.sink.load() != Sink::Wav) return;
    std::lock_guard guard(m.lock);
    m.renderTo(micros);
}

void mixerRender(int16_t* out, int frames) {
    Mixer& m = mixer();
    std::lock_guard guard(m.lock);
    m.mix(out, frames);
}

}  // namespace platform
