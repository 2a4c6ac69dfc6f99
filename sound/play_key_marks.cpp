// The playback key markers on the keyboard view.
#include <cstring>

#include "sound/play_song.h"

PlaybackHooks playbackHooks;
uint8_t playKeyMarks[128] = {};

void keyMarker(int16_t key, int16_t velocity) {
    if (key < 0 || key > 127) return;
    uint8_t on = velocity != 0 ? 1 : 0;
    // Repeated calls with the same state stop here, so the draw and erase hooks run only on a
    // change.
    if (playKeyMarks[key] == on) return;
    playKeyMarks[key] = on;
    if (on != 0) {
        if (playbackHooks.drawKeyMarker != nullptr) playbackHooks.drawKeyMarker(key);
    } else if (playbackHooks.eraseKeyMarker != nullptr) {
        playbackHooks.eraseKeyMarker(key);
    }
}

void clearKeyMarks() {
    // The hook runs while playKeyMarks still holds the old marks; they are zeroed after it.
    if (playbackHooks.redrawKeyboard != nullptr) playbackHooks.redrawKeyboard();
    std::memset(playKeyMarks, 0, sizeof playKeyMarks);
}
