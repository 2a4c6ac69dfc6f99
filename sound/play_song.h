// Playing the song: playSong with the key marker, the measure hook and the lyric strip, the
// chord preview of one column and the key marks' clearing. The screens around playback join
// in through playbackHooks; every entry may stay empty.
#pragma once

#include <cstdint>

#include "song/song.h"
#include "sound/play_events.h"
#include "sound/sound_driver.h"

class ScrollBar;

struct PlaybackHooks {
    // The keyboard view: draws the playback marker on a key (saving what lies under it) and
    // takes it away again; keys without a marker point are ignored there.
    void (*drawKeyMarker)(int16_t key) = nullptr;
    void (*eraseKeyMarker)(int16_t key) = nullptr;
    // Redraws the keyboard picture and forgets every saved marker rectangle.
    void (*redrawKeyboard)() = nullptr;
    // The measure scroll bar, advanced by one at every new measure while playing.
    ScrollBar* measureBar = nullptr;
    // The mode in use: the lyric strip is shown in Player mode only; the chord preview sounds
    // the entry column in Editor mode.
    bool (*playerMode)() = nullptr;
    bool (*editorMode)() = nullptr;
    // Makes the measure with this 0-based index current and redraws the score view.
    void (*setCurrentMeasure)(int32_t index) = nullptr;
    // Chord preview settings in 1/120 quarter note (empty: 60 and 0).
    int16_t (*chordLength)() = nullptr;
    int16_t (*arpeggioStep)() = nullptr;
};
extern PlaybackHooks playbackHooks;

// Plays from the current measure to the measure with the 0-based index lastIndex (999: to the
// end). With returnToStart the measure where playing began is made current again, otherwise
// the measure reached. Non-zero when the user stopped the music or nothing was built.
int16_t playSong(Song& song, int lastIndex, bool returnToStart);

// Sounds the notes of one column as a short chord (or arpeggio), timed by the BIOS clock; it
// cannot be interrupted. The entry column in Editor mode, else the current measure's current
// column.
int16_t previewColumn(Song& song);
// Plays an event list by its deltas at a fixed pace of about 100 quarter notes a minute,
// timed by the BIOS tick count. Returns the stop value (0 when all was played).
int16_t playWithBiosClock(const SoundDriver& driver, const EventList& events);

// The note hook of playback (also used by the tutor): marks (velocity non-zero) or unmarks a
// key on the keyboard view; nothing when the key is already in that state.
void keyMarker(int16_t key, int16_t velocity);
// Removes every key marker and redraws the keyboard picture.
void clearKeyMarks();
// 1 while the key carries a playback marker.
extern uint8_t playKeyMarks[128];

// The measure hook of playback: the next measure becomes current and the measure scroll bar
// moves on; nothing on the song's last measure.
void playMeasureHook();

// The lyric strip of Player mode, above the score: the current measure's lyric and those of the
// measures after it. Whether the current or a later measure has a lyric.
bool songHasLyricsAhead(const Song& song);
// Draws the strip (firstDraw: with its frame, an empty current lyric shown as a pause); on a
// redraw an empty current lyric leaves the strip as it was.
void drawLyricStrip(Song& song, bool firstDraw);
// Marks the strip for redrawing at the next idle moment (after a measure change).
void markLyricStrip();
// The idle hook while playing: redraws the strip when a new measure marked it.
void redrawLyricStrip();
