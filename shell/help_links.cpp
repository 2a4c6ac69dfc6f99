/*
 * Gives the help and documentation code its callbacks into the shell. For the manual the song can
 * leave memory: releaseSong notes its place, name and modified flag and empties it, runInTextMode
 * runs the program and rebuilds the screen, and readSongBack loads the song and puts the noted
 * state back. The two song steps share the single record swapped, so they must run as a pair in
 * that order. entryClosed likewise spans hideEntryCursor and showEntryCursor.
 */
#include "shell/help_links.h"

#include <algorithm>

#include "core/far_list.h"
#include "core/hooks.h"
#include "help/documentation.h"
#include "help/online_help.h"
#include "platform/dos.h"
#include "platform/surface.h"
#include "platform/text_mode.h"
#include "shell/modes.h"
#include "shell/screen_links.h"
#include "shell/startup.h"
#include "shell/whole_song_command.h"
#include "song/song.h"
#include "song/song_file.h"
#include "ui/dialog.h"
#include "ui/graphics.h"
#include "views/keyboard_view.h"
#include "views/piano_files.h"
#include "views/score_view.h"
#include "views/top_line.h"

namespace {

// Where the song stood, and what the swap file cannot carry, while the manual is shown.
struct SwappedSong {
    int32_t measure = 0;
    int32_t column = 0;
    char fileName[13] = "";
    int16_t modified = 0;
} swapped;

// The note-entry window is closed while the manual or the hot keys are shown.
WholeSongCommand* entryClosed = nullptr;

void hideEntryCursor() {
    // A second call before showEntryCursor keeps the first object, so one delete is enough to undo
    // it.
    if (currentMode == kModeEditor && entryClosed == nullptr) entryClosed = new WholeSongCommand;
}

void showEntryCursor() {
    // Deleting null does nothing, so this may also be called when the mode was not Editor.
    delete entryClosed;
    entryClosed = nullptr;
}

int32_t songFileSize() {
    return theSong->fileSize();
}

bool writeSong(const char* path) {
    return writeSongFile(path, theSong->settings, theSong->textMode, theSong->measures) ==
           FileResult::ok;
}

// The position counts from 0. An empty list, or a cursor on none of the nodes, also gives 0.
int32_t indexOfCursor(const FarList& list) {
    FarListNode* node = list.first;
    for (int32_t i = 0; i < list.count; ++i, node = node->next)
        if (node == list.cursor) return i;
    return 0;
}

void releaseSong() {
    Measure* current = theSong->currentMeasure();
    swapped.measure = indexOfCursor(theSong->measures);
    swapped.column = current != nullptr ? indexOfCursor(current->columns) : 0;
    // Copies a fixed 13 bytes, an 8.3 name with its terminator, so both arrays must be at least
    // that long.
    std::copy(theSong->fileName, theSong->fileName + sizeof swapped.fileName, swapped.fileName);
    swapped.modified = theSong->modified;
    // The measure buffer is no part of the swap file: it stays.
    FarListOf<Measure> buffer = theSong->measureBuffer;
    // clearSong must meet an empty buffer here, or the measures the user has copied could go with
    // the song.
    theSong->measureBuffer = FarListOf<Measure>();
    theSong->clearSong();
    theSong->measureBuffer = buffer;
    // The keyboard pictures are read again from their files afterwards.
    pianoFiles.flatPicture.adoptImage(nullptr, 0);
    if (keyboard3D) freeViewPicture();
}

// The pictures the manual's run let go; without memory for the view picture the keyboard
// goes flat.
void reloadPictures() {
    loadFlatPicture();
    if (!keyboard3D) return;
    loadViewPicture();
    // Must be tested straight after the load, before another allocation can change the flag.
    // keyboard3D is cleared before runInTextMode draws the screen.
    if (farAllocFailed) {
        programHooks.releaseMemory();
        keyboard3D = 0;
    }
}

bool readSongBack(const char* path) {
    if (openSongFile(*theSong, path) != FileResult::ok) return false;
    // Name and flag are put back after the load, so the song does not go on under the swap file's
    // name and unsaved changes still count.
    std::copy(swapped.fileName, swapped.fileName + sizeof swapped.fileName, theSong->fileName);
    theSong->setModified(swapped.modified);
    Measure* measure = theSong->gotoMeasure(swapped.measure);
    // A place that no longer exists falls back to the first measure, and below to the first
    // column.
    if (measure == nullptr) measure = theSong->gotoMeasure(0);
    if (measure != nullptr && measure->columns.itemAt(swapped.column) == nullptr)
        measure->columns.toFirst();
    drawTopLine();
    // Uses the list's cursor rather than the noted number, so the view follows the fallback above.
    gotoMeasure(indexOfCursor(theSong->measures));
    return true;
}

void newSong() {
    theSong->newSong();
    drawTopLine();
    gotoMeasure(0);
}

int runInTextMode(const char* program, const char* argument) {
    const int status = platform::runInTextMode(program, argument);
    // Both pages are cleared, ending with page 0 active. Palette, mouse and pictures must be ready
    // before drawWholeScreen uses them.
    platform::setActivePage(1);
    platform::clearPage();
    platform::setActivePage(0);
    platform::clearPage();
    applyProgramPalette();
    setUpMouse();
    reloadPictures();
    drawWholeScreen();
    return status;
}

void showKeysInTutor() {
    if (currentMode == kModeTutor) showCurrentKeys();
}

// The handler found by linkHelp, kept so that unlinkHelp can put it back.
void* (*helpBeforeLink)(void*, uint16_t) = nullptr;

}  // namespace

void linkHelp() {
    helpBeforeLink = dialogHooks.showHelp;
    dialogHooks.showHelp = showHelp;
    documentationHooks = DocumentationHooks{.hideEntryCursor = hideEntryCursor,
                                            .showEntryCursor = showEntryCursor,
                                            .songFileSize = songFileSize,
                                            .writeSong = writeSong,
                                            .releaseSong = releaseSong,
                                            .readSongBack = readSongBack,
                                            .newSong = newSong,
                                            .runInTextMode = runInTextMode,
                                            .showCurrentKeys = showKeysInTutor};
}

void unlinkHelp() {
    if (helpBeforeLink != nullptr) dialogHooks.showHelp = helpBeforeLink;
    documentationHooks = DocumentationHooks{};
}

namespace shellActions {

// The pair around the viewer closes the note-entry window and brings it back, in Editor mode only.
void hotKeys() {
    hideEntryCursor();
    showHotKeys();
    showEntryCursor();
}

void documentation() {
    showDocumentation();
}

}  // namespace shellActions
