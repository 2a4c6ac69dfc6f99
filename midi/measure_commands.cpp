/*
 * Rewrites the notation of a range of measures by turning a clef back into play events and
 * notating those again on grids. Both operations run buildClefEvents, then notate, then finish,
 * and finish runs after a failure too. The transfer also moves note events between the two clefs'
 * lists before notating. The command functions ask first and change the song only after the
 * warning is accepted.
 */
#include "midi/measure_commands.h"

#include "core/hooks.h"
#include "midi/measure_dialogs.h"
#include "midi/midi_hooks.h"
#include "midi/notation.h"
#include "midi/quantize.h"
#include "sound/play_builder.h"

namespace {

// The events of one clef alone, on channel 1, from the first to the last measure, with
// signature and measure marks. False when memory ran out.
bool buildClefEvents(Song& song, int clef, int firstIndex, int lastIndex, EventList& events) {
    // The channel settings are borrowed to single out the clef, so they are put back on failure as
    // well.
    SongSettings saved = song.settings;
    song.settings.trebleChannel = clef == kTreble ? 1 : 0;
    song.settings.bassChannel = clef == kBass ? 1 : 0;
    // buildPlayEvents is given only the last measure; the current one sets where it begins.
    song.gotoMeasure(firstIndex);
    int built = buildPlayEvents(song, events, nullptr, lastIndex, true, true, true);
    song.settings = saved;
    return built != 0;
}

bool notate(Song& song, int clef, int firstIndex, EventList& events, int noteOnGrid,
            int durationGrid) {
    song.gotoMeasure(firstIndex);
    return notateEvents(song, events, clef, noteOnGrid, durationGrid, false) == 0;
}

// Some measures may already be rewritten when a step fails, so the layout and the changed mark
// follow either way.
int finish(Song& song, int firstIndex, bool ok) {
    if (!ok && farAllocFailed) {
        callReleaseMemory();
        programHooks.showMessage(kNotEnoughMemory);
    }
    song.relayoutAll();
    song.gotoMeasure(firstIndex);
    song.setModified(1);
    return ok ? 0 : 1;
}

// Covers note off (0x80 to 0x8F) and note on (0x90 to 0x9F), so a note's two ends pass the same
// test and move together.
bool isNote(const PlayEvent& event) {
    return event.status >= 0x80 && event.status <= 0x9F;
}

// Moves the note events the test picks from one list to the other, in time order.
bool moveNotes(EventList& from, EventList& to, bool (*picks)(int key, int boundary), int boundary) {
    from.toFirst();
    // The count is taken once and drops for kept and moved events alike, so the removals below do
    // not cut the walk short.
    for (int32_t n = from.count; n > 0; --n) {
        PlayEvent* event = from.cursorItem();
        if (!isNote(*event) || !picks(event->data1, boundary)) {
            from.toNext();
            continue;
        }
        if (insertEvent(to, *event, Placement::Late) == 0) return false;
        farDelete(event);
        from.removeCursor();
    }
    return true;
}

}  // namespace

int quantizeMeasures(Song& song, int firstIndex, int lastIndex, int clefs, int noteOnGrid,
                     int durationGrid) {
    bool ok = true;
    for (int clef : {kTreble, kBass}) {
        if (clefs != 2 && clefs != clef) continue;
        EventList events;
        ok = buildClefEvents(song, clef, firstIndex, lastIndex, events) &&
             notate(song, clef, firstIndex, events, noteOnGrid, durationGrid);
        freeEvents(events);
        if (!ok) break;
    }
    return finish(song, firstIndex, ok);
}

int transferNotes(Song& song, int firstIndex, int lastIndex, int direction, int boundary) {
    EventList treble, bass;
    // Both lists are complete before either clef is written, so the transfer works from the old
    // notes of both.
    bool ok = buildClefEvents(song, kTreble, firstIndex, lastIndex, treble) &&
              buildClefEvents(song, kBass, firstIndex, lastIndex, bass);
    if (ok) {
        // The tests are strict: with boundary 60 a key of 60 stays where it is.
        ok = direction == 0 ? moveNotes(
                                  treble, bass, [](int key, int b) { return key < b; }, boundary)
                            : moveNotes(
                                  bass, treble, [](int key, int b) { return key > b; }, boundary);
    }
    if (ok) {
        // Moved events have new neighbours, so the times between events are worked out again
        // before notating.
        computeDeltas(treble);
        computeDeltas(bass);
        ok = notate(song, kTreble, firstIndex, treble, 32, 32) &&
             notate(song, kBass, firstIndex, bass, 32, 32);
    }
    freeEvents(treble);
    freeEvents(bass);
    return finish(song, firstIndex, ok);
}

namespace {

constexpr const char* kWarning = "Warning! Song notation will be recreated. Continue ?";

int showRange(int firstIndex, int result) {
    if (midiHooks.restoreStatusLine != nullptr) midiHooks.restoreStatusLine();
    if (midiHooks.showMeasure != nullptr) midiHooks.showMeasure(firstIndex);
    return result;
}

}  // namespace

int quantizeCommand(Song& song, int firstIndex, int lastIndex, int clefs) {
    int noteOnGrid = 16, durationGrid = kLegatoGrid;
    if (!quantizeDialog(noteOnGrid, durationGrid)) return 1;
    if (programHooks.askOkCancel(kWarning) != 0) return 1;
    const int result =
        quantizeMeasures(song, firstIndex, lastIndex, clefs, noteOnGrid, durationGrid);
    return showRange(firstIndex, result);
}

int transferNotesCommand(Song& song, int firstIndex, int lastIndex, int direction) {
    const int boundary = boundaryDialog(song, direction);
    // A negative value means cancel, while 0 is a valid key.
    if (boundary < 0) return 1;
    if (programHooks.askOkCancel(kWarning) != 0) return 1;
    if (midiHooks.statusNotice != nullptr) midiHooks.statusNotice("Transferring notes...");
    const int result = transferNotes(song, firstIndex, lastIndex, direction, boundary);
    return showRange(firstIndex, result);
}
