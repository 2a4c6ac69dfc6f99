/*
 * Puts the measure editing commands behind the controls and hooks that start them. A button action
 * first builds a WholeSongCommand and then runs its command, so the object lasts until the command
 * returns. Renewal of the song passes through songRenewed, which resets the markers before calling
 * the handler that was linked earlier. The controls must exist before linkMeasureEditing runs,
 * since it writes into them.
 */
#include "shell/measure_edit_links.h"

#include <cstdio>

#include "edit/measure_edit_dialog.h"
#include "midi/measure_commands.h"
#include "shell/controls.h"
#include "shell/whole_song_command.h"
#include "song/song.h"

namespace {

void editCommand() {
    WholeSongCommand wholeSong;
    measureEditCommand();
}

void fromMarker() {
    WholeSongCommand wholeSong;
    measureMarkerCommand(0);
}

void toMarker() {
    WholeSongCommand wholeSong;
    measureMarkerCommand(1);
}

// The Ctrl bar's marker keys show the markers in their word.
void showMarkers() {
    if (controls == nullptr) return;
    char text[12];
    std::snprintf(text, sizeof text, "M1: %2d", markerM1);
    controls->ctrlFunctionKeys[0].text2 = text;
    std::snprintf(text, sizeof text, "M2: %2d", markerM2);
    controls->ctrlFunctionKeys[1].text2 = text;
}

void (*entryRenewed)() = nullptr;

void songRenewed() {
    resetMeasureMarkers();
    if (entryRenewed != nullptr) entryRenewed();
}

int shift(Song& song, int first, int last, int direction) {
    return transferNotesCommand(song, first, last, direction);
}

int quantize(Song& song, int first, int last, int clefs) {
    return quantizeCommand(song, first, last, clefs);
}

}  // namespace

void linkMeasureEditing() {
    MainControls& c = *controls;
    c.measureItems[4].action = editCommand;
    c.ctrlFunctionKeys[0].action = fromMarker;
    c.ctrlFunctionKeys[1].action = toMarker;
    measureEditHooks.shift = shift;
    measureEditHooks.quantize = quantize;
    measureEditHooks.showMarkers = showMarkers;
    showMarkers();
    // On a second link the hook already holds songRenewed; saving that as entryRenewed would make
    // it call itself without end.
    if (songHooks.songRenewed != songRenewed) entryRenewed = songHooks.songRenewed;
    songHooks.songRenewed = songRenewed;
}
