// playSong: builds the events of the measures to play, sets the screen hooks in a copy of the
// device record and plays; the measure hook that moves the score position along.
#include "sound/play_song.h"

#include "core/hooks.h"
#include "sound/play_builder.h"
#include "sound/sequencer.h"
#include "ui/scroll_bar.h"

namespace {

// Set only while playEventList runs. The measure hook takes no arguments and finds its song here;
// null makes it do nothing.
Song* playingSong = nullptr;
bool lyricStripShown = false;

void makeCurrent(Song& song, int32_t index) {
    if (playbackHooks.setCurrentMeasure != nullptr)
        playbackHooks.setCurrentMeasure(index);
    else
        song.gotoMeasure(index);
}

}  // namespace

void playMeasureHook() {
    Song* song = playingSong;
    if (song == nullptr || song->measures.cursor == nullptr || song->measures.cursorIsLast())
        return;
    // Moves the cursor directly rather than through setCurrentMeasure; playSong calls that hook
    // once, after the music has ended.
    song->measures.toNext();
    if (ScrollBar* bar = playbackHooks.measureBar) {
        if (bar->current < bar->maximum) ++bar->current;
        bar->placeThumb();
    }
    if (lyricStripShown) markLyricStrip();
}

int16_t playSong(Song& song, int lastIndex, bool returnToStart) {
    if (song.currentMeasure() == nullptr) return 1;
    // Taken before playing, because the measure hook moves the song's cursor.
    int32_t startIndex = song.measureIndex(song.currentMeasure());
    EventList events;
    AttributeList attributes;
    if (buildPlayEvents(song, events, &attributes, lastIndex, false, false, false) == 0) {
        if (programHooks.showMessage != nullptr) programHooks.showMessage(kNotEnoughMemory);
        return 1;
    }
    if (events.count == 0) return 1;  // both clefs silent: nothing to play

    // The screen hooks go into a copy, so the shared soundDriver stays as it was for other users.
    SoundDriver driver = soundDriver;
    driver.noteHook = keyMarker;
    driver.measureHook = playMeasureHook;
    lyricStripShown = false;
    if (playbackHooks.playerMode != nullptr && playbackHooks.playerMode() &&
        songHasLyricsAhead(song)) {
        lyricStripShown = true;
        drawLyricStrip(song, true);
        driver.idleHook = redrawLyricStrip;
    }
    playingSong = &song;
    clearKeyMarks();
    // The sequencer counts measures from 1: start index 1 is passed as measure 2.
    int16_t result =
        playEventList(driver, events, &attributes, static_cast<uint16_t>(startIndex + 1));
    // A stop can leave keys marked whose note-offs were never played.
    clearKeyMarks();
    playingSong = nullptr;
    lyricStripShown = false;

    freeEvents(events);
    freeAttributes(attributes);
    // Must be read before makeCurrent moves the cursor; it is the start measure plus the moves the
    // hook made.
    int32_t reached = song.measureIndex(song.currentMeasure());
    makeCurrent(song, returnToStart ? startIndex : reached);
    return result;
}
