#include "platform/host/midi_host/midi_host.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/clock.h"
#include "platform/host/midi_host/alsa_midi.h"
#include "platform/host/midi_host/midi_log.h"
#include "platform/test_doubles.h"

namespace platform {
namespace {

enum class Host { None, Alsa, Loop };

struct MidiHost {
    std::mutex lock;
    std::atomic<Host> kind{Host::None};
    std::vector<SentMidi> loopSent;
    std::mutex receiversLock;
    std::vector<MidiReceiver> receivers;
    std::atomic<void (*)(const uint8_t*, std::size_t)> observer{nullptr};
};

MidiHost& host() {
    static MidiHost* instance = new MidiHost;
    return *instance;
}

}  // namespace

bool openMidiHost(const std::string& setting) {
    closeMidiHost();
    MidiHost& h = host();
    if (setting == "loop") {
        h.kind = Host::Loop;
        return true;
    }
    if (setting == "alsa" && openAlsaMidi()) {
        h.kind = Host::Alsa;
        return true;
    }
    return false;
}

void closeMidiHost() {
    MidiHost& h = host();
    if (h.kind.exchange(Host::None) == Host::Alsa) closeAlsaMidi();
    std::lock_guard guard(h.lock);
    h.loopSent.clear();
}

bool midiHostPresent() {
    return host().kind.load() != Host::None;
}

void midiHostSend(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    midiLogMessage(bytes, count);
    MidiHost& h = host();
    switch (h.kind.load()) {
        case Host::Alsa:
            alsaMidiSend(bytes, count);
            break;
        case Host::Loop: {
            {
                std::lock_guard guard(h.lock);
                h.loopSent.push_back({clockMicros(), std::vector<uint8_t>(bytes, bytes + count)});
            }
            if (auto observer = h.observer.load()) observer(bytes, count);
            break;
        }
        case Host::None:
            break;
    }
}

void addMidiReceiver(MidiReceiver receiver) {
    MidiHost& h = host();
    std::lock_guard guard(h.receiversLock);
    if (std::find(h.receivers.begin(), h.receivers.end(), receiver) == h.receivers.end()) {
        h.receivers.push_back(receiver);
    }
}

void removeMidiReceiver(MidiReceiver receiver) {
    MidiHost& h = host();
    std::lock_guard guard(h.receiversLock);
    std::erase(h.receivers, receiver);
}

void midiHostReceive(const uint8_t* bytes, std::size_t count) {
    MidiHost& h = host();
    std::vector<MidiReceiver> receivers;
    {
        std::lock_guard guard(h.receiversLock);
        receivers = h.receivers;
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (MidiReceiver receiver : receivers) receiver(bytes[i]);
    }
}

std::vector<SentMidi> takeLoopOutput() {
    MidiHost& h = host();
    std::lock_guard guard(h.lock);
    std::vector<SentMidi> sent;
    sent.swap(h.loopSent);
    return sent;
}

void loopInput(const std::vector<uint8_t>& bytes) {
    if (host().kind.load() != Host::Loop) return;
    midiHostReceive(bytes.data(), bytes.size());
}

void setLoopOutputObserver(void (*observer)(const uint8_t* bytes, std::size_t count)) {
    host().observer = observer;
}

}  // namespace platform
