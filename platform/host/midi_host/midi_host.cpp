#include "platform/host/midi_host/midi_host.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/host/audio/mixer.h"
#include "platform/host/clock_internal.h"
#include "platform/host/midi_host/alsa_midi.h"
#include "platform/host/midi_host/midi_log.h"
#include "platform/test_doubles.h"

namespace platform {
namespace {

enum class Host { None, Alsa, Loop };

struct Scheduled {
    uint64_t due;
    std::vector<uint8_t> bytes;
};

struct MidiHost {
    std::mutex lock;
    std::atomic<Host> kind{Host::None};
    std::vector<SentMidi> loopSent;
    std::mutex receiversLock;
    std::vector<MidiReceiver> receivers;
    std::atomic<void (*)(const uint8_t*, std::size_t)> observer{nullptr};

    // The loopback's schedule: what waits for its time, delivered by a thread of its own, as
    // the ALSA sequencer's queue delivers to a synthesiser.
    std::mutex scheduleLock;
    std::condition_variable scheduleChanged;
    std::deque<Scheduled> pending;
    std::thread deliveryThread;
    bool deliveryStop = false;
    bool delivering = false;  // one taken from the schedule and not recorded yet
};

MidiHost& host() {
    static MidiHost* instance = new MidiHost;
    return *instance;
}

void deliverLoop(const Scheduled& message) {
    MidiHost& h = host();
    {
        std::lock_guard guard(h.lock);
        h.loopSent.push_back({clockMicros(), message.due, message.bytes});
    }
    if (auto observer = h.observer.load()) observer(message.bytes.data(), message.bytes.size());
}

void deliveryLoop() {
    becomeTimekeeper();
    MidiHost& h = host();
    std::unique_lock guard(h.scheduleLock);
    while (!h.deliveryStop) {
        if (h.pending.empty()) {
            h.scheduleChanged.wait(guard);
            continue;
        }
        uint64_t due = h.pending.front().due;
        if (clockMicros() < due) {
            h.scheduleChanged.wait_until(guard, realTimePointAt(due));
            continue;
        }
        Scheduled message = std::move(h.pending.front());
        h.pending.pop_front();
        h.delivering = true;
        guard.unlock();
        deliverLoop(message);
        guard.lock();
        h.delivering = false;
    }
}

void startDelivery() {
    MidiHost& h = host();
    h.deliveryStop = false;
    h.deliveryThread = std::thread(deliveryLoop);
}

void stopDelivery() {
    MidiHost& h = host();
    {
        std::lock_guard guard(h.scheduleLock);
        h.deliveryStop = true;
        h.pending.clear();
        h.scheduleChanged.notify_all();
    }
    if (h.deliveryThread.joinable()) h.deliveryThread.join();
}

void scheduleLoop(uint64_t due, const uint8_t* bytes, std::size_t count) {
    MidiHost& h = host();
    Scheduled message{due, std::vector<uint8_t>(bytes, bytes + count)};
    std::unique_lock guard(h.scheduleLock);
    // Due already, with nothing before it: delivered at once, on the sending thread (always so
    // on the virtual clock, where there is no latency).
    if (h.pending.empty() && due <= clockMicros()) {
        guard.unlock();
        deliverLoop(message);
        return;
    }
    auto at = std::upper_bound(h.pending.begin(), h.pending.end(), due,
                               [](uint64_t d, const Scheduled& s) { return d < s.due; });
    bool first = at == h.pending.begin();
    h.pending.insert(at, std::move(message));
    if (first) h.scheduleChanged.notify_all();
}

// A note message of this channel: what an all-notes-off drops from the schedule.
bool isNoteOf(const std::vector<uint8_t>& bytes, int channel) {
    if (bytes.empty() || (bytes[0] & 0x0F) != channel) return false;
    int kind = bytes[0] & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

void dropLoopNotes(int channel) {
    MidiHost& h = host();
    std::lock_guard guard(h.scheduleLock);
    std::erase_if(h.pending, [channel](const Scheduled& s) { return isNoteOf(s.bytes, channel); });
}

// Control change 123 (all notes off) or 120 (all sound off): the channel is being silenced.
int silencedChannel(const uint8_t* bytes, std::size_t count) {
    if (count < 3 || (bytes[0] & 0xF0) != 0xB0) return -1;
    return bytes[1] == 123 || bytes[1] == 120 ? bytes[0] & 0x0F : -1;
}

}  // namespace

bool openMidiHost(const std::string& setting) {
    closeMidiHost();
    MidiHost& h = host();
    if (setting == "loop") {
        startDelivery();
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
    Host was = h.kind.exchange(Host::None);
    if (was == Host::Alsa) closeAlsaMidi();
    if (was == Host::Loop) stopDelivery();
    std::lock_guard guard(h.lock);
    h.loopSent.clear();
}

bool midiHostPresent() {
    return host().kind.load() != Host::None;
}

void midiHostSend(const uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    // The log keeps the time the program sent it; the synthesiser hears it a latency later,
    // the same latency as the built-in synthesisers.
    uint64_t stamp = eventMicros();
    midiLogMessage(bytes, count, stamp);
    // A program later than the latency cannot be heard on time: then as soon as possible.
    uint64_t due = std::max(stamp + audioLatencyMicros(), clockMicros());
    int silenced = silencedChannel(bytes, count);
    switch (host().kind.load()) {
        case Host::Alsa:
            // A stop: the notes still waiting in the queue are not played after it.
            if (silenced >= 0) alsaMidiDropNotes(silenced);
            alsaMidiSend(bytes, count, due);
            break;
        case Host::Loop:
            if (silenced >= 0) dropLoopNotes(silenced);
            scheduleLoop(due, bytes, count);
            break;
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
    // Not every listener raises an interrupt (UltraMID's callback): waiting loops look again.
    clockWake();
}

std::vector<SentMidi> takeLoopOutput() {
    MidiHost& h = host();
    std::lock_guard guard(h.lock);
    std::vector<SentMidi> sent;
    sent.swap(h.loopSent);
    return sent;
}

std::size_t loopOutputWaiting() {
    MidiHost& h = host();
    std::lock_guard guard(h.scheduleLock);
    return h.pending.size() + (h.delivering ? 1 : 0);
}

void loopInput(const std::vector<uint8_t>& bytes) {
    if (host().kind.load() != Host::Loop) return;
    midiHostReceive(bytes.data(), bytes.size());
}

void setLoopOutputObserver(void (*observer)(const uint8_t* bytes, std::size_t count)) {
    host().observer = observer;
}

}  // namespace platform
