// The play buttons of the three modes and the Tutor's chord sounding.
#include "shell/actions.h"
#include "shell/controls.h"
#include "shell/whole_song_command.h"
#include "song/song.h"
#include "sound/play_song.h"
#include "views/keyboard_view.h"

namespace shellActions {

void editorPlay() {
    WholeSongCommand wholeSong;
    if (theSong != nullptr) playSong(*theSong, 999, true);
}

void playerPlay() {
    WholeSongCommand wholeSong;
    if (theSong == nullptr) return;
    playSong(*theSong, 999, false);
    // STOP shows for a moment that the music has ended.
    flashButton(controls->playerItems[2]);
}

void tutorPlay() {
    WholeSongCommand wholeSong;
    if (theSong == nullptr || theSong->currentMeasure() == nullptr) return;
    const int32_t current = theSong->measureIndex(theSong->currentMeasure());
    playSong(*theSong, static_cast<int>(current + tutorMeasureCount - 1), true);
    showCurrentKeys();
}

int16_t soundColumn() {
    return theSong != nullptr ? previewColumn(*theSong) : 0;
}

void tutorChord() {
    soundColumn();
}

}  // namespace shellActions
