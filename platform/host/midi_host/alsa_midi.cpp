/*
 * Connects to the ALSA sequencer and carries MIDI both ways over one shared handle. Opening
 * creates the ports, the encoder and decoder and a running queue, then starts a thread that polls
 * for input and hands the decoded bytes to midiHostReceive. Sending encodes bytes into events
 * timed from the moment the queue started, and a stop removes the tagged note events still waiting
 * there. Sending and dropping take the same lock and do nothing while no sequencer is open.
 */
#include "platform/host/midi_host/alsa_midi.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/host/midi_host/midi_host.h"

namespace platform {
namespace {

void quiet(const char*, int, const char*, int, const char*, ...) {}

struct Alsa {
    std::mutex sendLock;
    snd_seq_t* seq = nullptr;
    int outPort = -1;
    int inPort = -1;
    snd_midi_event_t* encoder = nullptr;
    snd_midi_event_t* decoder = nullptr;
    std::thread inputThread;
    std::atomic<bool> stopping{false};
    // Output goes through a queue of our own, each event scheduled at its due time, counted
    // from the machine time at which the queue started.
    int queue = -1;
    uint64_t queueStartMicros = 0;
};

// Note messages carry this tag, so that a stop can drop them from the queue.
constexpr unsigned char kNoteTag = 1;

// Never deleted, so no destructor runs at exit, where destroying a thread that is still joinable
// would end the process.
Alsa& alsa() {
    static Alsa* instance = new Alsa;
    return *instance;
}

void inputLoop() {
    Alsa& a = alsa();
    int count = snd_seq_poll_descriptors_count(a.seq, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(count));
    snd_seq_poll_descriptors(a.seq, fds.data(), static_cast<unsigned>(count), POLLIN);
    unsigned char bytes[256];
    while (!a.stopping) {
        // The 50 ms timeout makes the loop look at stopping again even when no input arrives;
        // closing waits for that.
        if (poll(fds.data(), fds.size(), 50) <= 0) continue;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(a.seq, &event) >= 0 && event) {
            long n = snd_midi_event_decode(a.decoder, bytes, sizeof bytes, event);
            if (n > 0) midiHostReceive(bytes, static_cast<size_t>(n));
            // Looks only at events already read into the client's buffer; when none are left,
            // control goes back to poll.
            if (snd_seq_event_input_pending(a.seq, 0) <= 0) break;
        }
    }
}

}  // namespace

void quietAlsaErrors() {
    snd_lib_error_set_handler(quiet);
}

bool openAlsaMidi() {
    Alsa& a = alsa();
    if (a.seq) return true;
    quietAlsaErrors();
    if (snd_seq_open(&a.seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        a.seq = nullptr;
        return false;
    }
    snd_seq_set_client_name(a.seq, "KORVA");
    a.outPort = snd_seq_create_simple_port(
        a.seq, "KORVA out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    a.inPort = snd_seq_create_simple_port(
        a.seq, "KORVA in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // A failure from here on goes through closeAlsaMidi, which frees only what exists and leaves
    // seq null, so a later open can try again.
    if (a.outPort < 0 || a.inPort < 0 || snd_midi_event_new(256, &a.encoder) < 0 ||
        snd_midi_event_new(256, &a.decoder) < 0) {
        closeAlsaMidi();
        return false;
    }
    snd_midi_event_no_status(a.decoder, 1);  // every decoded message carries its status
    a.queue = snd_seq_alloc_named_queue(a.seq, "KORVA");
    if (a.queue < 0 || snd_seq_start_queue(a.seq, a.queue, nullptr) < 0) {
        closeAlsaMidi();
        return false;
    }
    // Starting the queue is itself a buffered event, so it must be drained to take effect; the
    // start time is read right after.
    snd_seq_drain_output(a.seq);
    a.queueStartMicros = clockMicros();
    a.stopping = false;
    a.inputThread = std::thread(inputLoop);
    return true;
}

void closeAlsaMidi() {
    Alsa& a = alsa();
    a.stopping = true;
    // The thread must have ended before the decoder and the sequencer it uses are freed.
    if (a.inputThread.joinable()) a.inputThread.join();
    if (a.encoder) snd_midi_event_free(a.encoder);
    if (a.decoder) snd_midi_event_free(a.decoder);
    a.encoder = a.decoder = nullptr;
    if (a.seq && a.queue >= 0) snd_seq_free_queue(a.seq, a.queue);
    a.queue = -1;
    if (a.seq) snd_seq_close(a.seq);
    a.seq = nullptr;
}

void alsaMidiSend(const uint8_t* bytes, std::size_t count, uint64_t dueMicros) {
    Alsa& a = alsa();
    std::lock_guard guard(a.sendLock);
    if (!a.seq) return;
    // A message due at 3,250,000 on a queue started at 1,000,000 gets 2,250,000 microseconds, that
    // is 2 s and 250,000,000 ns; one due before the start gets 0.
    uint64_t at = dueMicros > a.queueStartMicros ? dueMicros - a.queueStartMicros : 0;
    snd_seq_real_time_t time{static_cast<unsigned>(at / 1000000),
                             static_cast<unsigned>(at % 1000000 * 1000)};
    snd_midi_event_reset_encode(a.encoder);
    for (std::size_t i = 0; i < count; ++i) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        if (snd_midi_event_encode_byte(a.encoder, bytes[i], &event) != 1) continue;
        snd_seq_ev_set_source(&event, a.outPort);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_schedule_real(&event, a.queue, 0, &time);
        // Only notes are tagged, so controllers and program changes outlive a stop.
        if (snd_seq_ev_is_note_type(&event)) snd_seq_ev_set_tag(&event, kNoteTag);
        snd_seq_event_output(a.seq, &event);
    }
    snd_seq_drain_output(a.seq);
}

void alsaMidiDropNotes(int channel) {
    Alsa& a = alsa();
    std::lock_guard guard(a.sendLock);
    if (!a.seq) return;
    snd_seq_remove_events_t* remove = nullptr;
    if (snd_seq_remove_events_malloc(&remove) < 0) return;
    // An event must meet all these conditions to go: still waiting for output, on this channel,
    // and tagged as a note.
    snd_seq_remove_events_set_condition(
        remove, SND_SEQ_REMOVE_OUTPUT | SND_SEQ_REMOVE_DEST_CHANNEL | SND_SEQ_REMOVE_TAG_MATCH);
    snd_seq_remove_events_set_queue(remove, a.queue);
    snd_seq_remove_events_set_channel(remove, channel);
    snd_seq_remove_events_set_tag(remove, kNoteTag);
    snd_seq_remove_events(a.seq, remove);
    snd_seq_remove_events_free(remove);
}

}  // namespace platform
