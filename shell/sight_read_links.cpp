/*
 * Blocks in sightRead until practice ends, then shows the keys; without a song, nothing.
 */
#include "shell/program_state.h"
#include "shell/sight_read.h"
#include "song/song.h"
#include "views/keyboard_view.h"

namespace shellActions {

void tutorSightRead() {
    if (theSong == nullptr) return;
    sightRead(*theSong);
    showCurrentKeys();
}

}  // namespace shellActions
