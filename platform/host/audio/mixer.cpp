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

constexpr uint64_t kMicrosPerSecond = 1000000;
// The SDL sink's frames follow the machine clock; when the sound card's own clock has drifted
// this far from it, its frames are tied to the machine clock afresh.
constexpr int64_t kSdlDriftMicros = 5000;

struct Mixer {
    // The rendering side's own: held while a block is rendered and while sources come and go.
    std::mutex lock;
    std::vector<AudioSource*> sources;
    std::vector<float> scratch;
    std::atomic<Sink> sink{Sink::None};
    std::atomic<uint64_t> latencyMicros{kDefaultAudioLatencyMs * 1000ull};

    // The rendered stream on machine time: frame originFrame is at originMicros.
    uint64_t originMicros = 0;
    uint64_t originFrame = 0;
    uint64_t position = 0;  // frames rendered
    bool anchored = false;  // SDL: tied to the machine clock at the first callback

    // WAV sink.
    WavWriter wav;
    std::thread renderThread;
    std::mutex threadLock;
    std::condition_variable threadWake;
    bool threadStop = false;

    uint64_t frameAt(uint64_t micros) const {
        if (micros <= originMicros) return originFrame;
        return originFrame + (micros - originMicros) * kAudioRate / kMicrosPerSecond;
    }

    // Renders the next frames, each source's changes applied at their own frames.
    void mix(int16_t* out, int frames) {
        scratch.assign(static_cast<size_t>(frames) * 2, 0.0f);
        const uint64_t end = position + static_cast<uint64_t>(frames);
        for (AudioSource* source : sources) {
            int done = 0;
            while (const SourceChange* change = source->nextChange()) {
                uint64_t frame = frameAt(change->due);
                if (frame >= end) break;
                int at = frame > position ? static_cast<int>(frame - position) : 0;
                if (at > done) {
                    source->render(scratch.data() + 2 * done, at - done);
                    done = at;
                }
                source->apply(*change);
                source->dropChange();
            }
            if (done < frames) source->render(scratch.data() + 2 * done, frames - done);
        }
        position = end;
        for (int i = 0; i < frames * 2; ++i) {
            float v = std::clamp(scratch[i], -1.0f, 1.0f);
            out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
    }

    void renderTo(uint64_t micros) {
        if (sink.load() != Sink::Wav) return;
        uint64_t target = frameAt(micros);
        int16_t block[2 * 512];
        while (position < target) {
            int frames = static_cast<int>(std::min<uint64_t>(512, target - position));
            mix(block, frames);
            wav.write(block, frames);
        }
    }

    // SDL: the block about to be pulled starts now on the machine clock, give or take drift.
    void followClock() {
        uint64_t now = clockMicros();
        uint64_t expected = originMicros + (position - originFrame) * kMicrosPerSecond / kAudioRate;
        int64_t drift = static_cast<int64_t>(now) - static_cast<int64_t>(expected);
        if (!anchored || drift > kSdlDriftMicros || drift < -kSdlDriftMicros) {
            originMicros = now;
            originFrame = position;
            anchored = true;
        }
    }

    void startStream(uint64_t micros) {
        originMicros = micros;
        originFrame = 0;
        position = 0;
        anchored = false;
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

// The moment held on this thread: taken by the first change while held.
thread_local int heldDepth = 0;
thread_local bool heldTaken = false;
thread_local uint64_t heldDue = 0;

uint64_t dueNow() {
    return eventMicros() + audioLatencyMicros();
}

}  // namespace

void AudioSource::change(SourceChange change) {
    if (heldDepth > 0 && !heldTaken) {
        heldDue = dueNow();
        heldTaken = true;
    }
    change.due = heldDepth > 0 ? heldDue : dueNow();
    Mixer& m = mixer();
    std::lock_guard writers(writers_);
    if (m.sink.load(std::memory_order_acquire) == Sink::None) {
        apply(change);
        return;
    }
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    // A full ring means the sink has stopped pulling; wait a little for it, then give up the
    // change rather than hang the program.
    for (int tries = 0; tail - head_.load(std::memory_order_acquire) >= kCapacity; ++tries) {
        if (tries == 100) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ring_[tail % kCapacity] = change;
    tail_.store(tail + 1, std::memory_order_release);
}

void AudioSource::applyQueued() {
    std::lock_guard writers(writers_);
    while (const SourceChange* change = nextChange()) {
        apply(*change);
        dropChange();
    }
}

const SourceChange* AudioSource::nextChange() const {
    uint32_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return nullptr;
    return &ring_[head % kCapacity];
}

void AudioSource::dropChange() {
    head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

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

void holdMixerMoment() {
    if (heldDepth++ == 0) heldTaken = false;
}

void releaseMixerMoment() {
    if (heldDepth > 0) --heldDepth;
}

void setAudioLatencyMs(int ms) {
    ms = std::clamp(ms, 0, kMaxAudioLatencyMs);
    mixer().latencyMicros.store(static_cast<uint64_t>(ms) * 1000, std::memory_order_relaxed);
}

uint64_t audioLatencyMicros() {
    if (clockMode() == ClockMode::Virtual) return 0;
    return mixer().latencyMicros.load(std::memory_order_relaxed);
}

bool openAudio(const std::string& setting) {
    closeAudio();
    Mixer& m = mixer();
    if (setting.rfind("wav:", 0) == 0) {
        std::lock_guard guard(m.lock);
        if (!m.wav.open(setting.substr(4), kAudioRate)) return false;
        m.startStream(clockMicros());
        m.sink = Sink::Wav;
        m.threadStop = false;
        m.renderThread = std::thread(wavThreadLoop);
        return true;
    }
    if (setting == "sdl") {
        {
            std::lock_guard guard(m.lock);
            m.startStream(clockMicros());
        }
        m.sink = Sink::Sdl;
        if (!openSdlAudio(kAudioRate)) {
            m.sink = Sink::None;
            return false;
        }
        return true;
    }
    return false;
}

void closeAudio() {
    Mixer& m = mixer();
    Sink was = m.sink.load();
    if (was == Sink::Sdl) closeSdlAudio();
    if (was == Sink::Wav) {
        {
            std::lock_guard guard(m.threadLock);
            m.threadStop = true;
            m.threadWake.notify_all();
        }
        if (m.renderThread.joinable()) m.renderThread.join();
        std::lock_guard guard(m.lock);
        // What was queued is heard up to a latency after now.
        m.renderTo(clockMicros() + audioLatencyMicros());
        m.wav.close();
    }
    // Changes still queued are applied before the sources go on without a sink.
    std::lock_guard guard(m.lock);
    m.sink = Sink::None;
    for (AudioSource* source : m.sources) source->applyQueued();
}

bool audioPresent() {
    return mixer().sink.load() != Sink::None;
}

uint64_t audioStreamStartMicros() {
    Mixer& m = mixer();
    std::lock_guard guard(m.lock);
    return m.originMicros;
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
    if (m.sink.load() == Sink::Sdl) m.followClock();
    m.mix(out, frames);
}

}  // namespace platform
