// The chord preview: the notes of one column sounded at once (or as an arpeggio), timed by the
// BIOS clock at a fixed pace.
#include "core/hooks.h"
#include "platform/clock.h"
#include "platform/midi_status.h"
#include "sound/play_builder.h"
#include "sound/play_song.h"
#include "sound/sound_device.h"

namespace {

// Waits until the BIOS tick count reaches the deadline; the stop value, or 0.
int16_t waitUntil(const SoundDriver& driver, uint32_t deadline) {
    for (;;) {
        // Compared as a difference so that midnight's wrap of the count does not matter.
        if (static_cast<int32_t>(platform::biosTicks() - deadline) >= 0) return 0;
        // The deadline is tested first, so a wait of zero ticks returns 0 without asking for a
        // stop.
        if (driver.stopRequested != nullptr) {
            int16_t stop = driver.stopRequested();
            if (stop != 0) return stop;
        }
        if (driver.pollMidiIn != nullptr) {
            MidiMessage message;
            driver.pollMidiIn(message);
        }
        platform::idle();
    }
}

}  // namespace

// Events with a zero delta go out together. Each other delta is counted from the tick at which its
// wait begins, so rounding is not carried over to the next event.
int16_t playWithBiosClock(const SoundDriver& driver, const EventList& events) {
    int16_t stop = 0;
    const FarListNode* node = events.first;
    for (int32_t i = 0; i < events.count; ++i, node = node->next) {
        const auto* event = static_cast<const PlayEvent*>(node->item);
        if (event->delta != 0) {
            // A delta of 60 gives 5.96, cut to 5 ticks; a delta of 5 gives 0.955, cut to 0, which
            // is no wait at all.
            auto wait = static_cast<uint32_t>(event->delta * 0.091 + 0.5);
            stop = waitUntil(driver, platform::biosTicks() + wait);
            if (stop != 0) break;
        }
        // Other events are not sent, but their delta has been waited out above, so the later notes
        // keep their place.
        if (!isChannelStatus(event->status)) continue;
        if (driver.sendMidi != nullptr) driver.sendMidi(event->status, event->data1, event->data2);
        if (driver.noteHook == nullptr) continue;
        // A note-on with velocity 0 reaches the hook as 0, just like a note-off.
        if (statusKind(event->status) == kNoteOn) driver.noteHook(event->data1, event->data2);
        if (statusKind(event->status) == kNoteOff) driver.noteHook(event->data1, 0);
    }
    // After a stop the remaining note-offs are never sent, so the channels are reset here; a list
    // played to its end gets no reset.
    if (stop != 0) {
        resetAllChannels(driver);
        if (driver.silence != nullptr) driver.silence();
    }
    return stop;
}

int16_t previewColumn(Song& song) {
    bool editor = playbackHooks.editorMode != nullptr && playbackHooks.editorMode();
    const Column* column = &song.entryColumn;
    // Both nodes stay null for the entry column, which has no place in the score.
    const FarListNode* measureNode = nullptr;
    const FarListNode* columnNode = nullptr;
    if (!editor) {
        Measure* measure = song.currentMeasure();
        if (measure == nullptr || measure->columns.cursor == nullptr) return 0;
        measureNode = song.measures.cursor;
        columnNode = measure->columns.cursor;
        column = measure->columns.cursorItem();
    }
    int chordLength = playbackHooks.chordLength != nullptr ? playbackHooks.chordLength() : 60;
    int arpeggio = playbackHooks.arpeggioStep != nullptr ? playbackHooks.arpeggioStep() : 0;

    EventList events;
    // Zero from the builder means it ran out of memory: the partial list is freed and the build
    // repeated for as long as releaseMemory reports that it gave something back.
    for (;;) {
        if (buildColumnEvents(song, *column, measureNode, columnNode, chordLength, arpeggio,
                              !editor, events) != 0)
            break;
        freeEvents(events);
        if (programHooks.releaseMemory == nullptr || programHooks.releaseMemory() == 0) {
            if (programHooks.showMessage != nullptr) programHooks.showMessage(kNotEnoughMemory);
            return 1;
        }
    }
    SoundDriver driver = soundDriver;
    driver.stopRequested = nullptr;  // the preview is short and cannot be interrupted
    int16_t result = playWithBiosClock(driver, events);
    freeEvents(events);
    return result;
}
